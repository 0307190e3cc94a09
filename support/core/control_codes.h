// The inputs a player can bind to a game control, packed into the 32-bit value that GetControl
// hands over, and their names as the controls file stores them.
//
// Layout of the input value (bit 31 stays clear, so every input is a positive number and 0 is
// "no input"):
//
//   bits 28..30  kind (ControlKind, never 0 for an input)
//   bits 21..27  device number from 0: the joystick or game controller (0 for keys and mouse)
//   bits  0..20  code: the key, mouse button, joystick button or axis, hat and direction,
//                controller button or axis
//
// Codes by kind:
//   Key               the SDL key code when it is a character (below 0x110000), else 0x110000 plus
//                     the SDL scan code, for keys without a character (F1, UP, LEFT SHIFT ...)
//   MouseButton       SDL button number: 1 left, 2 middle, 3 right, 4 and 5 the side buttons
//   JoystickButton    button index from 0
//   JoystickAxis      axis index from 0
//   JoystickHat       hat index * 16 + direction (SDL_HAT_UP 1, RIGHT 2, DOWN 4, LEFT 8, or two
//                     of them for a diagonal)
//   ControllerButton  SDL_GameControllerButton
//   ControllerAxis    SDL_GameControllerAxis
//
// The second value of GetControl (`extra`) says how the input was made: the key modifiers held,
// the axis position reached (-32768 to 32767), the hat's position, or 0.
//
// Names are upper case and never hold a comma (the controls file separates fields with commas):
// "A", "F1", "SPACE", "UP", "ESC", "DEL", "COMMA", "MOUSE LEFT", "JOY1 BUTTON 3", "JOY1 AXIS X",
// "JOY1 HAT UP", "PAD1 BUTTON A", "PAD1 AXIS LEFTX". Devices and joystick buttons count from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace altavex {

enum class ControlKind : std::uint8_t {
    Key = 1,
    MouseButton = 2,
    JoystickButton = 3,
    JoystickAxis = 4,
    JoystickHat = 5,
    ControllerButton = 6,
    ControllerAxis = 7,
};

struct ControlInput {
    ControlKind kind = ControlKind::Key;
    int device = 0;  // 0 to 127
    int code = 0;    // 0 to 0x1FFFFF
    bool operator==(const ControlInput&) const = default;
};

inline constexpr int kMaxControlDevice = 0x7F;
inline constexpr int kMaxControlCode = 0x1FFFFF;
// Key codes at or above this are scan codes of keys without a character.
inline constexpr int kScancodeKeyBase = 0x110000;

// The packed value; 0 when a field is out of its range.
std::int32_t EncodeControl(const ControlInput& input);
// Nothing for 0, a negative value or an unknown kind.
std::optional<ControlInput> DecodeControl(std::int32_t value);

// The key code of SDL (SDL_Keycode) as a Key input's code, and back; 0 and -1 for key codes that
// have no place in the layout.
int KeyCodeToControlCode(std::int32_t sdlKeycode);
std::int32_t ControlCodeToKeyCode(int code);

// The name of a packed input; empty for a value that is not one.
std::string ControlName(std::int32_t value);

}  // namespace altavex
