// The support library as the front end uses it: one C++ facade over its C interface, so that
// screens, start-up and tests never fill or read its raw buffers. Texts come back as UTF-8,
// records encoded and decoded field by field.
#pragma once

#include "run/display_devices.h"
#include "run/run_state.h"
#include "support/records/front_end_return_record.h"
#include "support/records/game_launch_record.h"
#include "support/records/mission_info_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace altavex {

// A control capture that waits inside the program's own loop: begun by
// SupportLibrary::BeginControlCapture, which opens the joysticks and game controllers, shown each
// SDL event the loop takes meanwhile, and ended, the devices closed, when it goes.
class ControlCaptureSession {
public:
    ControlCaptureSession() = default;
    ~ControlCaptureSession();
    ControlCaptureSession(const ControlCaptureSession&) = delete;
    ControlCaptureSession& operator=(const ControlCaptureSession&) = delete;

    // What one event meant for the capture.
    struct Step {
        // The name of the input made, when the event was one: the capture is over. Empty when
        // the input has no name.
        std::optional<std::string> name;
        bool forProgram = false;  // the program handles the event (a close request: after the capture)
    };
    Step Take(const SDL_Event& event);
};

class SupportLibrary {
public:
    // `window` is the front end's real window (null in tests): the display mode and the control
    // capture work on it.
    explicit SupportLibrary(SDL_Window* window) : window_(window) {}

    void FrontendStarted();
    void DebugBreak();
    std::string Version();
    // The installation folders; those the library could not tell are empty.
    FrontEndPaths Paths();
    // 0 or 1 English, 2 French, 3 German; anything else: the installation does not say.
    int LanguageCode();
    bool OpenResources(const std::string& name);
    void CloseResources();
    // Text `number` of the language resources in `language` (LanguageCode's numbers).
    std::string ResourceString(std::int32_t number, std::int32_t language);
    // The mission record of the mission file at `path`; nothing when the library cannot read it.
    std::optional<MissionInfo> MissionRecord(const std::string& path);

    // Full screen for the front end's window; the token for RestoreResolution, 0 on failure.
    std::int32_t ChangeResolution(int width, int height, int bitsPerPixel);
    void RestoreResolution(std::int32_t saved);
    // The game's 3D device number.
    int GameDevice();
    // Fills `slot` with device n; above 0 when that device exists.
    int DeviceInfo(int n, DisplayDevice& slot);

    std::int32_t WaveVolume();
    void SetWaveVolume(std::int32_t volume);
    MusicDeviceTable MusicDevices();

    // Hands the record to the game and starts it; 0 on success, else the library's code.
    std::int32_t StartGame(const GameLaunchRecord& record);
    // What the game handed back, or the library's failure code.
    struct FromGame {
        std::int32_t result = 0;
        std::optional<FrontEndReturnRecord> record;
    };
    FromGame FrontEndParams();

    // Starts capturing the next input the player makes in the window; null when the capture
    // cannot start (the name is then "Error").
    std::unique_ptr<ControlCaptureSession> BeginControlCapture();

private:
    SDL_Window* window_;
};

inline constexpr std::size_t kResourceStringSize = 1024;
// The text of a filled resource-string buffer, before its first zero byte, as UTF-8; a buffer
// without any zero byte holds no text that can be trusted and gives an empty one.
std::string ResourceStringText(std::span<const char, kResourceStringSize> buffer);

}  // namespace altavex
