/*
 * Runs one capture of a bound input over SDL's event queue. Begin starts the joystick and
 * game-controller subsystems and fills devices_, keyed by instance id, with the attached devices;
 * End closes them and releases that start. Take hands window, lifecycle and user events back to
 * the program, turning a close or quit request into a captured Escape. It passes every other event
 * to Interpret, which turns a key or mouse press, button, hat or axis past its dead zone into a
 * packed input, and opens or closes devices as they come and go. WaitForControl wraps Begin, its
 * own wait loop and End.
 */
#include "support/core/control_capture.h"

#include <cstdlib>

#include "support/core/control_codes.h"

namespace altavex {

namespace {

// Hat direction bits fit below 16, so hat 1 pointing left (8) gives code 1 * 16 + 8 = 24;
// control_codes.cpp divides by the same factor to name it.
constexpr int kHatsPerCode = 16;
constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// Events the program needs even during a capture: quit and window events, app lifecycle notices,
// render resets, and any event numbered from SDL_USEREVENT up.
bool KeptForTheProgram(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_WINDOWEVENT:
        case SDL_APP_TERMINATING:
        case SDL_APP_LOWMEMORY:
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;
        default:
            return event.type >= SDL_USEREVENT;
    }
}

bool RequestsClose(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// Measured from the resting value, not from zero: an axis resting at -32768 counts only once its
// value exceeds -24768.
bool BeyondDeadZone(int value, int resting) {
    return std::abs(value - resting) > kAxisDeadZone;
}

}  // namespace

// End comes first, so a second Begin closes the earlier capture's devices and releases its
// subsystem start before starting anew.
void ControlCapture::Begin(std::uint32_t windowId) {
    End();
    windowId_ = windowId;
    capturing_ = true;
    // SDL counts its starts: this start and End's release leave alone whatever others started.
    subsystemsStarted_ = SDL_InitSubSystem(kSubsystems) == 0;
    if (!subsystemsStarted_) return;
    SDL_JoystickEventState(SDL_ENABLE);
    SDL_GameControllerEventState(SDL_ENABLE);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenDevice(i);
}

void ControlCapture::End() {
    while (!devices_.empty()) CloseDevice(devices_.begin()->first);
    // Released only when this capture's own start succeeded, which keeps SDL's start count
    // balanced.
    if (subsystemsStarted_) SDL_QuitSubSystem(kSubsystems);
    subsystemsStarted_ = false;
    capturing_ = false;
}

void ControlCapture::OpenDevice(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means the index is not valid. A known id means the device is already open, as
    // when both a joystick-added and a controller-added event arrive for it.
    if (id < 0 || devices_.count(id) != 0) return;
    Device device;
    // A game controller is opened as one, and its joystick is borrowed from it. A device that
    // fails to open as a controller falls back to a plain joystick.
    if (SDL_IsGameController(deviceIndex)) {
        device.controller = SDL_GameControllerOpen(deviceIndex);
        if (device.controller != nullptr) device.joystick = SDL_GameControllerGetJoystick(device.controller);
    }
    if (device.joystick == nullptr) device.joystick = SDL_JoystickOpen(deviceIndex);
    if (device.joystick == nullptr) return;
    NoteRestingAxes(device);
    devices_.emplace(id, std::move(device));
}

void ControlCapture::CloseDevice(SDL_JoystickID id) {
    const auto found = devices_.find(id);
    if (found == devices_.end()) return;
    // A borrowed joystick is closed through its controller, so each device gets a single close.
    if (found->second.controller != nullptr)
        SDL_GameControllerClose(found->second.controller);
    else
        SDL_JoystickClose(found->second.joystick);
    devices_.erase(found);
}

void ControlCapture::NoteRestingAxes(Device& device) const {
    device.restingAxes.clear();
    if (device.controller != nullptr) {
        for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
            device.restingAxes.push_back(
                SDL_GameControllerGetAxis(device.controller, static_cast<SDL_GameControllerAxis>(axis)));
    } else {
        const int axes = SDL_JoystickNumAxes(device.joystick);
        for (int axis = 0; axis < axes; ++axis)
            device.restingAxes.push_back(SDL_JoystickGetAxis(device.joystick, axis));
    }
}

// Counts, in SDL's device order, the devices of the same sort listed before this one: with a
// controller, a joystick and a second controller attached, the second controller is number 1.
// Devices that are not open are sorted by SDL_IsGameController. The result is -1 when the id is
// not open or not listed.
int ControlCapture::DeviceNumber(SDL_JoystickID id) const {
    const auto found = devices_.find(id);
    if (found == devices_.end()) return -1;
    const bool controller = found->second.controller != nullptr;
    int number = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        const SDL_JoystickID other = SDL_JoystickGetDeviceInstanceID(i);
        if (other == id) return number;
        const auto known = devices_.find(other);
        const bool otherIsController =
            known != devices_.end() ? known->second.controller != nullptr : SDL_IsGameController(i) == SDL_TRUE;
        if (otherIsController == controller) ++number;
    }
    return -1;
}

std::optional<CapturedControl> ControlCapture::Interpret(const SDL_Event& event) {
    const auto made = [](ControlKind kind, int device, int code, std::int32_t extra) -> std::optional<CapturedControl> {
        const std::int32_t input = EncodeControl({kind, device, code});
        // EncodeControl gives 0 for any field out of range, including a device of -1 from
        // DeviceNumber, and the event is then not taken.
        if (input == 0) return std::nullopt;
        return CapturedControl{input, extra};
    };
    // Joystick events of a device read as a game controller are left to its controller events.
    const auto joystickDevice = [this](SDL_JoystickID id) -> Device* {
        const auto found = devices_.find(id);
        return found == devices_.end() || found->second.controller != nullptr ? nullptr : &found->second;
    };
    const auto controllerDevice = [this](SDL_JoystickID id) -> Device* {
        const auto found = devices_.find(id);
        return found == devices_.end() || found->second.controller == nullptr ? nullptr : &found->second;
    };

    switch (event.type) {
        case SDL_KEYDOWN: {
            // Keys count only in the capture's window, and held-key repeats never count; the
            // modifiers go into extra.
            if (event.key.windowID != windowId_ || event.key.repeat != 0) return std::nullopt;
            const int code = KeyCodeToControlCode(event.key.keysym.sym);
            return code == 0 ? std::nullopt : made(ControlKind::Key, 0, code, event.key.keysym.mod);
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.windowID != windowId_) return std::nullopt;
            return made(ControlKind::MouseButton, 0, event.button.button, event.button.clicks);
        case SDL_JOYBUTTONDOWN:
            if (joystickDevice(event.jbutton.which) == nullptr) return std::nullopt;
            return made(ControlKind::JoystickButton, DeviceNumber(event.jbutton.which), event.jbutton.button, 0);
        case SDL_JOYAXISMOTION: {
            const Device* device = joystickDevice(event.jaxis.which);
            if (device == nullptr) return std::nullopt;
            const int axis = event.jaxis.axis;
            const int resting = axis < static_cast<int>(device->restingAxes.size()) ? device->restingAxes[axis] : 0;
            if (!BeyondDeadZone(event.jaxis.value, resting)) return std::nullopt;
            return made(ControlKind::JoystickAxis, DeviceNumber(event.jaxis.which), axis, event.jaxis.value);
        }
        case SDL_JOYHATMOTION:
            if (joystickDevice(event.jhat.which) == nullptr || event.jhat.value == SDL_HAT_CENTERED)
                return std::nullopt;
            return made(ControlKind::JoystickHat, DeviceNumber(event.jhat.which),
                        event.jhat.hat * kHatsPerCode + event.jhat.value, event.jhat.value);
        case SDL_CONTROLLERBUTTONDOWN:
            if (controllerDevice(event.cbutton.which) == nullptr) return std::nullopt;
            return made(ControlKind::ControllerButton, DeviceNumber(event.cbutton.which), event.cbutton.button, 0);
        case SDL_CONTROLLERAXISMOTION: {
            const Device* device = controllerDevice(event.caxis.which);
            if (device == nullptr) return std::nullopt;
            const int axis = event.caxis.axis;
            const int resting = axis < static_cast<int>(device->restingAxes.size()) ? device->restingAxes[axis] : 0;
            if (!BeyondDeadZone(event.caxis.value, resting)) return std::nullopt;
            return made(ControlKind::ControllerAxis, DeviceNumber(event.caxis.which), axis, event.caxis.value);
        }
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            OpenDevice(event.jdevice.which);  // a device index here
            return std::nullopt;
        case SDL_JOYDEVICEREMOVED:
            CloseDevice(event.jdevice.which);  // an instance id here
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

ControlCapture::Outcome ControlCapture::Take(const SDL_Event& event) {
    // Without a capture every event is the program's, and nothing is captured.
    if (!capturing_) return {std::nullopt, true};
    if (KeptForTheProgram(event)) {
        if (!RequestsClose(event)) return {std::nullopt, true};
        // A close or quit request stays for the program and also ends the capture, packed exactly
        // as a pressed Escape key with no modifiers.
        return {CapturedControl{EncodeControl({ControlKind::Key, 0, KeyCodeToControlCode(SDLK_ESCAPE)}), 0}, true};
    }
    return {Interpret(event), false};
}

std::optional<CapturedControl> ControlCapture::WaitForControl(std::uint32_t windowId) {
    Begin(windowId);
    // Program events are held back and pushed again only after End; pushing them inside the loop
    // would have SDL_WaitEvent return them again at once.
    std::vector<SDL_Event> kept;
    std::optional<CapturedControl> result;
    SDL_Event event;
    while (!result) {
        // SDL_WaitEvent returns 0 on failure, which ends the wait with no result.
        if (SDL_WaitEvent(&event) == 0) break;
        Outcome outcome = Take(event);
        if (outcome.forProgram) kept.push_back(event);
        result = outcome.control;
    }
    End();
    // Pushed in the order taken, so the program sees them in sequence, after whatever is already
    // queued.
    for (SDL_Event& back : kept) SDL_PushEvent(&back);
    return result;
}

}  // namespace altavex
