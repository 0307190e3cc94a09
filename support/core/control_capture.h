// Waiting for the one input a player makes to bind it to a game control: a key or mouse button
// in the front end's window, a joystick button, hat or axis, or a game controller's button or
// axis. The wait reads SDL's event queue itself; nothing else of the program runs meanwhile.
//
// Joysticks and game controllers are opened when the capture starts and as they are attached
// during a wait, and stay open; a device that SDL knows as a game controller is read through its
// controller events only. An axis counts once it has moved more than the dead zone away from
// where it rested when the wait began (a throttle may rest at one end). Held keys repeating do
// not count.
//
// Events that are not inputs for the capture: window events and quit requests are put back on
// the queue when the wait ends, so the program still sees them; a close or quit request ends the
// wait as the Escape key does, so that the program can ask its quit question. Everything else
// that arrives during the wait (mouse moves, key releases, typed text) is dropped.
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

    // Waits for the next input made in the window with this SDL window id; nothing when SDL's
    // queue fails.
    std::optional<CapturedControl> WaitForControl(std::uint32_t windowId);

    // How many joysticks and controllers are open.
    std::size_t OpenDevices() const { return devices_.size(); }

private:
    struct Device {
        SDL_Joystick* joystick = nullptr;
        SDL_GameController* controller = nullptr;  // set for a game controller
        std::vector<std::int16_t> restingAxes;     // joystick axes, or controller axes
    };

    // Starts the joystick subsystems when nobody has, forgetting devices of an earlier start.
    void StartSubsystems();
    void OpenDevice(int deviceIndex);
    void CloseDevice(SDL_JoystickID id);
    void NoteRestingAxes(Device& device) const;
    // The device's number among the devices of its sort (joysticks or controllers), from 0.
    int DeviceNumber(SDL_JoystickID id) const;
    // What an event means for the capture; nothing when it is no input to take.
    std::optional<CapturedControl> Interpret(const SDL_Event& event, std::uint32_t windowId);

    std::map<SDL_JoystickID, Device> devices_;
    bool started_ = false;
};

}  // namespace altavex
