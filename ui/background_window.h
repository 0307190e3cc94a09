// The background window: the one top-level window that holds every screen. The full-screen
// variant turns Escape into the quit question; the windowed one also its close box.
#pragma once

#include "platform/widget.h"

#include <functional>

namespace altavex {

class BackgroundWindow final : public TopWindow {
public:
    enum class Variant { Fullscreen, Windowed };

    // `askToQuit` is the exit routine with its question; it returns 1 when the player stayed.
    BackgroundWindow(Gui& gui, Variant variant, std::function<int(void)> askToQuit);

    Variant variant() const { return variant_; }
    // While the controls screen waits for an input, Escape must not ask the quit question.
    void SetEscape(bool enabled) { escapeEnabled_ = enabled; }
    bool EscapeEnabled() const { return escapeEnabled_; }
    // Puts the window at the top of the normal stacking band (dialogs call it when activated).
    void UnpinBackground();

private:
    void OnKey(std::int32_t keyCode);
    void OnCloseRequest();

    Variant variant_;
    std::function<int(void)> askToQuit_;
    bool escapeEnabled_ = false;
};

}  // namespace altavex
