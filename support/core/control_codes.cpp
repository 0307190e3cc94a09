/*
 * Packs a bound input's kind, device and code into one positive 32-bit value, and names it for the
 * controls file. Key codes pass through KeyCodeToControlCode to fit the 21-bit code. ControlName
 * decodes a value and builds its name by kind, from SDL's names for keys and controller parts, in
 * upper case and without commas.
 */
#include "support/core/control_codes.h"

#include <SDL.h>

#include <array>

#include "base/text_encoding.h"

namespace altavex {

namespace {

// Kind sits in bits 28 to 30, device in 21 to 27, and code below: ControllerAxis (7), device 1,
// code 3 packs to 0x70000000 | 0x200000 | 3 = 0x70200003.
constexpr int kKindShift = 28;
constexpr int kDeviceShift = 21;
constexpr std::uint32_t kKindMask = 0x7;

constexpr int kHatsPerCode = 16;  // direction bits below, hat index above

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The controls file cannot hold a comma; a blank keeps the name readable.
std::string WithoutCommas(std::string text) {
    for (char& c : text) {
        if (c == ',') c = ' ';
    }
    return text;
}

std::string KeyName(int code) {
    const std::int32_t key = ControlCodeToKeyCode(code);
    if (key < 0) return {};
    // These keys get short fixed names; COMMA is needed because a comma may not appear in a name.
    switch (key) {
        case SDLK_ESCAPE:
            return "ESC";
        case SDLK_DELETE:
            return "DEL";
        case SDLK_COMMA:
            return "COMMA";
        default:
            break;
    }
    std::string name = Upper(SDL_GetKeyName(key));
    // Names the controls file could not carry unchanged get a plain number instead.
    if (name.empty() || Cp1252ToUtf8(Utf8ToCp1252(name)) != name) return "KEY " + std::to_string(code);
    return WithoutCommas(name);
}

std::string MouseName(int code) {
    switch (code) {
        case 0:
            return {};
        case SDL_BUTTON_LEFT:
            return "MOUSE LEFT";
        case SDL_BUTTON_MIDDLE:
            return "MOUSE MIDDLE";
        case SDL_BUTTON_RIGHT:
            return "MOUSE RIGHT";
        default:
            return "MOUSE BUTTON " + std::to_string(code);
    }
}

std::string AxisName(int axis) {
    static constexpr std::array<const char*, 6> kNames{"X", "Y", "Z", "R", "U", "V"};
    // Axes past the sixth are numbered from 1, so axis 6 is named 7.
    if (axis < static_cast<int>(kNames.size())) return kNames[axis];
    return std::to_string(axis + 1);
}

std::string HatDirection(int bits) {
    switch (bits) {
        case SDL_HAT_UP:
            return "UP";
        case SDL_HAT_RIGHT:
            return "RIGHT";
        case SDL_HAT_DOWN:
            return "DOWN";
        case SDL_HAT_LEFT:
            return "LEFT";
        case SDL_HAT_RIGHTUP:
            return "UP RIGHT";
        case SDL_HAT_RIGHTDOWN:
            return "DOWN RIGHT";
        case SDL_HAT_LEFTUP:
            return "UP LEFT";
        case SDL_HAT_LEFTDOWN:
            return "DOWN LEFT";
        default:
            return {};  // centred, or up and down at once
    }
}

std::string ControllerPart(const char* sdlName, int code) {
    // A missing or empty SDL name falls back to the code counted from 1.
    if (sdlName == nullptr || *sdlName == '\0') return std::to_string(code + 1);
    return WithoutCommas(Upper(sdlName));
}

}  // namespace

std::int32_t EncodeControl(const ControlInput& input) {
    const auto kind = static_cast<std::uint32_t>(input.kind);
    // Kind 0 is refused, so every packed input is non-zero. Kind at most 7 keeps bit 31 clear, so
    // the result is always positive.
    if (kind == 0 || kind > kKindMask || input.device < 0 || input.device > kMaxControlDevice || input.code < 0 ||
        input.code > kMaxControlCode)
        return 0;
    return static_cast<std::int32_t>((kind << kKindShift) | (static_cast<std::uint32_t>(input.device) << kDeviceShift) |
                                     static_cast<std::uint32_t>(input.code));
}

std::optional<ControlInput> DecodeControl(std::int32_t value) {
    // Zero and negative values carry no input, since every encoded value is positive.
    if (value <= 0) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t kind = (bits >> kKindShift) & kKindMask;
    if (kind < static_cast<std::uint32_t>(ControlKind::Key) ||
        kind > static_cast<std::uint32_t>(ControlKind::ControllerAxis))
        return std::nullopt;
    return ControlInput{static_cast<ControlKind>(kind), static_cast<int>((bits >> kDeviceShift) & kMaxControlDevice),
                        static_cast<int>(bits & kMaxControlCode)};
}

// Character keys keep their SDL code, which lies below 0x110000. Keys with the scancode flag move
// to 0x110000 plus the scan code, so SDLK_F1, scan code 58, becomes 0x11003A.
int KeyCodeToControlCode(std::int32_t sdlKeycode) {
    if (sdlKeycode <= 0) return 0;
    if ((sdlKeycode & SDLK_SCANCODE_MASK) != 0) {
        const std::int32_t scancode = sdlKeycode & ~SDLK_SCANCODE_MASK;
        return scancode < SDL_NUM_SCANCODES ? kScancodeKeyBase + scancode : 0;
    }
    // A character key at or above the base would clash with the scan-code range, so it gets 0.
    return sdlKeycode < kScancodeKeyBase ? sdlKeycode : 0;
}

std::int32_t ControlCodeToKeyCode(int code) {
    if (code <= 0) return -1;
    if (code < kScancodeKeyBase) return code;
    const int scancode = code - kScancodeKeyBase;
    return scancode < SDL_NUM_SCANCODES ? static_cast<std::int32_t>(scancode | SDLK_SCANCODE_MASK) : -1;
}

std::string ControlName(std::int32_t value) {
    const std::optional<ControlInput> input = DecodeControl(value);
    if (!input) return {};
    // Devices are shown counting from 1, so device 0 is JOY1 or PAD1.
    const std::string joystick = "JOY" + std::to_string(input->device + 1);
    const std::string pad = "PAD" + std::to_string(input->device + 1);
    switch (input->kind) {
        case ControlKind::Key:
            // Keys and mouse buttons have no device, so a non-zero device marks a value that names
            // nothing.
            return input->device == 0 ? KeyName(input->code) : std::string();
        case ControlKind::MouseButton:
            return input->device == 0 ? MouseName(input->code) : std::string();
        case ControlKind::JoystickButton:
            return joystick + " BUTTON " + std::to_string(input->code + 1);
        case ControlKind::JoystickAxis:
            return joystick + " AXIS " + AxisName(input->code);
        case ControlKind::JoystickHat: {
            // Code 24 is hat 1 pointing left: 24 % 16 = 8 gives LEFT, and 24 / 16 = 1 gives JOY1
            // HAT2 LEFT for device 0. Hat 0 gets no number.
            const std::string direction = HatDirection(input->code % kHatsPerCode);
            if (direction.empty()) return {};
            const int hat = input->code / kHatsPerCode;
            return joystick + (hat == 0 ? " HAT " : " HAT" + std::to_string(hat + 1) + " ") + direction;
        }
        case ControlKind::ControllerButton:
            return pad + " BUTTON " +
                   ControllerPart(
                       SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(input->code)),
                       input->code);
        case ControlKind::ControllerAxis:
            return pad + " AXIS " +
                   ControllerPart(SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(input->code)),
                                  input->code);
    }
    return {};
}

}  // namespace altavex
