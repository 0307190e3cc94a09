// Waiting for the one input a player makes to bind it to a game control: a key or mouse button
// in the front end's window, a joystick button, hat or axis, or a game controller's button or
// axis. A capture runs from Begin to End; the caller's own event loop shows Take each event it
// takes from SDL's queue meanwhile, so that its timers tick and its window is drawn. (WaitForControl
// does the same with a wait of its own, for a caller that has nothing else to do.)
//
// Begin starts SDL's joystick and game-controller subsystems and opens the devices attached; more
// are opened as they are attached during the capture. End closes them and releases the
// subsystems again: with a joystick open SDL's wait would poll instead of sleeping, for the rest
// of the run. A device that SDL knows as a game controller is read through its controller events
// only. An axis counts once it has moved more than the dead zone away from
// where it rested when the wait began (a throttle may rest at one end). Held keys repeating do
// not count.
//
// Events that are not inputs for the capture: window events, quit requests and the program's own
// events are the program's; a close or quit request also ends the capture as the Escape key does,
// so that the program can ask its quit question once the capture is over. Everything else that
// arrives during the capture (mouse moves, key releases, typed text) is dropped.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace altavex {

struct CapturedControl {
    std::int32_t input = 0;  // packed as support/core/control_codes.h describes
    std::int32_t extra = 0;
    bool operator==(const CapturedControl&) const = default;
};

// Movement of an axis, of 32767 either way, that counts as an input.
inline constexpr int kAxisDeadZone = 8000;

class ControlCapture {
public:
    ControlCapture() = default;
    ControlCapture(const ControlCapture&) = delete;
    ControlCapture& operator=(const ControlCapture&) = delete;

    // Starts a capture of the input made in the window with this SDL window id. Without a
    // joystick subsystem (SDL could not start it) keys and mouse buttons are still captured.
    void Begin(std::uint32_t windowId);
    // What one event of SDL's queue means for the capture under way.
    struct Outcome {
        std::optional<CapturedControl> control;  // the capture is over: this was the input
        bool forProgram = false;                 // the program handles the event
    };
    Outcome Take(const SDL_Event& event);
    // Closes the devices and releases what Begin started. Harmless when no capture is under way.
    void End();
    bool Capturing() const { return capturing_; }

    // Begin, a wait on SDL's queue until the input is made, End. The program's events go back on
    // the queue when the wait ends. Nothing when SDL's queue fails.
    std::optional<CapturedControl> WaitForControl(std::uint32_t windowId);

    // How many joysticks and controllers are open.
    std::size_t OpenDevices() const { return devices_.size(); }

private:
    struct Device {
        SDL_Joystick* joystick = nullptr;
        SDL_GameController* controller = nullptr;  // set for a game controller
        std::vector<std::int16_t> restingAxes;     // joystick axes, or controller axes
    };

    void OpenDevice(int deviceIndex);
    void CloseDevice(SDL_JoystickID id);
    void NoteRestingAxes(Device& device) const;
    // The device's number among the devices of its sort (joysticks or controllers), from 0.
    int DeviceNumber(SDL_JoystickID id) const;
    // What an event means for the capture; nothing when it is no input to take.
    std::optional<CapturedControl> Interpret(const SDL_Event& event);

    std::map<SDL_JoystickID, Device> devices_;
    std::uint32_t windowId_ = 0;
    bool capturing_ = false;
    bool subsystemsStarted_ = false;
};

}  // namespace altavex
