// Packing captured inputs into one number and naming them for the controls file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "support/core/control_codes.h"
#include "support/korsupport.h"

namespace altavex {
namespace {

// Packs an SDL keycode as a key on device 0, converting it to a control code first so the naming
// cases can be written with SDLK_ constants.
std::int32_t Key(std::int32_t sdlKeycode) {
    return EncodeControl({ControlKind::Key, 0, KeyCodeToControlCode(sdlKeycode)});
}

// Each case sits at the edge of a field. Device 127 is the largest that packs (128 is refused
// below), kMaxControlCode is the largest code, and the second hat is written as 16 plus its hat
// bits.
TEST(ControlCodes, PackingKeepsKindDeviceAndCodeApart) {
    const ControlInput cases[] = {
        {ControlKind::Key, 0, 'a'},
        {ControlKind::Key, 0, kScancodeKeyBase + SDL_SCANCODE_F1},
        {ControlKind::MouseButton, 0, 3},
        {ControlKind::JoystickButton, 127, 31},
        {ControlKind::JoystickHat, 2, 16 + SDL_HAT_LEFTUP},
        {ControlKind::ControllerAxis, 1, kMaxControlCode},
    };
    for (const ControlInput& input : cases) {
        const std::int32_t packed = EncodeControl(input);
        // A valid input never packs to zero or a negative number; those are the values that decode
        // to nothing.
        EXPECT_GT(packed, 0);
        // The round trip must return the same kind, device and code; the packed number is printed
        // on failure.
        EXPECT_EQ(DecodeControl(packed), input) << packed;
    }
    // Out of range fields give no input rather than another one.
    EXPECT_EQ(0, EncodeControl({ControlKind::JoystickButton, 128, 0}));
    EXPECT_EQ(0, EncodeControl({ControlKind::Key, 0, kMaxControlCode + 1}));
    // A negative device is refused just like one above 127.
    EXPECT_EQ(0, EncodeControl({ControlKind::Key, -1, 5}));
    // Zero, a negative number and a number whose kind field is 0 all decode to no input.
    EXPECT_FALSE(DecodeControl(0));
    EXPECT_FALSE(DecodeControl(-5));
    EXPECT_FALSE(DecodeControl(0x0000'0041));  // kind 0
}

// A key whose SDL keycode is a character keeps that character as its code. A key without one, such
// as an arrow, is stored as kScancodeKeyBase plus its scancode, and ControlCodeToKeyCode reverses
// that.
TEST(ControlCodes, KeyCodesWithAndWithoutCharacterFit) {
    EXPECT_EQ('q', KeyCodeToControlCode(SDLK_q));
    EXPECT_EQ(kScancodeKeyBase + SDL_SCANCODE_UP, KeyCodeToControlCode(SDLK_UP));
    EXPECT_EQ(SDLK_UP, ControlCodeToKeyCode(KeyCodeToControlCode(SDLK_UP)));
    // Keycode 0 has no control code.
    EXPECT_EQ(0, KeyCodeToControlCode(0));
    // A code past the last SDL scancode has no keycode and gives -1.
    EXPECT_EQ(-1, ControlCodeToKeyCode(kScancodeKeyBase + SDL_NUM_SCANCODES));
}

// Every case is checked twice, once against its expected name and once for having no comma, so
// even SDL's comma-spelled keypad key must lose its comma.
TEST(ControlCodes, NamesAPlayerReadsAndTheFileCanHold) {
    const struct {
        std::int32_t input;
        const char* name;
    } cases[] = {
        {Key(SDLK_a), "A"},
        {Key(SDLK_F1), "F1"},
        {Key(SDLK_SPACE), "SPACE"},
        {Key(SDLK_UP), "UP"},
        {Key(SDLK_ESCAPE), "ESC"},
        {Key(SDLK_DELETE), "DEL"},
        {Key(SDLK_COMMA), "COMMA"},
        {Key(SDLK_KP_COMMA), "KEYPAD  "},  // SDL's "Keypad ," without its comma
        {Key(SDLK_LSHIFT), "LEFT SHIFT"},
        {Key(SDLK_5), "5"},
        {Key(0x416), "KEY 1046"},  // a Cyrillic letter: not in Windows-1252
        {EncodeControl({ControlKind::MouseButton, 0, SDL_BUTTON_LEFT}), "MOUSE LEFT"},
        {EncodeControl({ControlKind::MouseButton, 0, SDL_BUTTON_MIDDLE}), "MOUSE MIDDLE"},
        {EncodeControl({ControlKind::MouseButton, 0, SDL_BUTTON_RIGHT}), "MOUSE RIGHT"},
        {EncodeControl({ControlKind::MouseButton, 0, SDL_BUTTON_X1}), "MOUSE BUTTON 4"},
        {EncodeControl({ControlKind::JoystickButton, 0, 2}), "JOY1 BUTTON 3"},
        {EncodeControl({ControlKind::JoystickAxis, 0, 0}), "JOY1 AXIS X"},
        {EncodeControl({ControlKind::JoystickAxis, 1, 3}), "JOY2 AXIS R"},
        {EncodeControl({ControlKind::JoystickAxis, 0, 7}), "JOY1 AXIS 8"},
        {EncodeControl({ControlKind::JoystickHat, 0, SDL_HAT_UP}), "JOY1 HAT UP"},
        {EncodeControl({ControlKind::JoystickHat, 0, 16 + SDL_HAT_RIGHTDOWN}), "JOY1 HAT2 DOWN RIGHT"},
        {EncodeControl({ControlKind::ControllerButton, 0, SDL_CONTROLLER_BUTTON_A}), "PAD1 BUTTON A"},
        {EncodeControl({ControlKind::ControllerButton, 1, SDL_CONTROLLER_BUTTON_DPAD_UP}), "PAD2 BUTTON DPUP"},
        {EncodeControl({ControlKind::ControllerAxis, 0, SDL_CONTROLLER_AXIS_TRIGGERLEFT}), "PAD1 AXIS LEFTTRIGGER"},
        // Not inputs: nothing to name.
        {0, ""},
        {EncodeControl({ControlKind::JoystickHat, 0, SDL_HAT_CENTERED}), ""},
        {EncodeControl({ControlKind::JoystickHat, 0, SDL_HAT_UP | SDL_HAT_DOWN}), ""},
        {EncodeControl({ControlKind::MouseButton, 0, 0}), ""},
        {EncodeControl({ControlKind::Key, 3, 'a'}), ""},
    };
    // A key on device 3, a centred hat, opposite hat directions and mouse button 0 all name to the
    // empty string, just as 0 does.
    for (const auto& c : cases) {
        EXPECT_EQ(ControlName(c.input), c.name) << c.input;
        EXPECT_EQ(ControlName(c.input).find(','), std::string::npos);
    }
}

// GetControlName fills a caller buffer, here prefilled with blanks so a missing terminator would
// show. It returns 1 when it writes a name, and 0 for no input while still writing an empty
// string. A null buffer also gives 0.
TEST(ControlCodes, TheLibraryWritesTheNameWithItsZero) {
    char name[255];
    std::memset(name, ' ', sizeof name);
    EXPECT_EQ(1, GetControlName(Key(SDLK_F1), name));
    EXPECT_STREQ("F1", name);
    std::memset(name, ' ', sizeof name);
    EXPECT_EQ(0, GetControlName(0, name));
    EXPECT_STREQ("", name);
    EXPECT_EQ(0, GetControlName(Key(SDLK_a), nullptr));
}

}  // namespace
}  // namespace altavex
