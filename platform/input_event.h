// Input as the widget layer sees it: mouse positions are on the 640 x 480 canvas, whatever the
// window's real size; keys are SDL key codes, which for Escape (27), Enter (13) and Backspace (8)
// are the character codes the screens compare with.
#pragma once

#include <cstdint>
#include <string>

namespace altavex {

enum class MouseButton { None, Left, Middle, Right, Other };

struct InputEvent {
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,
        TextInput,     // text typed, UTF-8
        CloseRequest,  // the window's close box or the system's close command
        Terminate,     // the system asks the program to end (a signal, the session ending)
        Expose,        // the window must be drawn again
        ToggleFullScreen,  // between the desktop and a window (Alt+Enter)
    };
    Kind kind = Kind::MouseMove;
    int x = 0, y = 0;
    MouseButton button = MouseButton::None;
    std::int32_t key = 0;
    std::string text;

    static InputEvent Move(int x, int y) { return Mouse(Kind::MouseMove, x, y, MouseButton::None); }
    static InputEvent Down(int x, int y, MouseButton b = MouseButton::Left) { return Mouse(Kind::MouseDown, x, y, b); }
    static InputEvent Up(int x, int y, MouseButton b = MouseButton::Left) { return Mouse(Kind::MouseUp, x, y, b); }
    static InputEvent Key(std::int32_t key) {
        InputEvent e;
        e.kind = Kind::KeyDown;
        e.key = key;
        return e;
    }
    static InputEvent Text(std::string text) {
        InputEvent e;
        e.kind = Kind::TextInput;
        e.text = std::move(text);
        return e;
    }
    static InputEvent Close() { return Of(Kind::CloseRequest); }
    static InputEvent Of(Kind kind) {
        InputEvent e;
        e.kind = kind;
        return e;
    }

private:
    static InputEvent Mouse(Kind kind, int x, int y, MouseButton button) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
};

inline constexpr std::int32_t kKeyEscape = 27;
inline constexpr std::int32_t kKeyEnter = 13;
inline constexpr std::int32_t kKeyBackspace = 8;

}  // namespace altavex
