// The background window: the one top-level window that holds every screen. The full-screen
// variant turns Escape into the quit question; the windowed one also its close box.
#pragma once

#include "platform/widget.h"

#include <functional>
#include <memory>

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
    // While a step that must not be cut short runs (a network game's start, which ends in the
    // launch), neither Escape nor the close box asks the quit question.
    void HoldQuit(bool held) { quitHeld_ = held; }
    // Puts the window at the top of the normal stacking band (dialogs call it when activated).
    void UnpinBackground();

private:
    void OnKey(std::int32_t keyCode);
    void OnCloseRequest();

    Variant variant_;
    std::function<int(void)> askToQuit_;
    bool escapeEnabled_ = false;
    bool quitHeld_ = false;
};

// Both variants, of which the entry routine chooses one for the run; the other stays hidden.
class BackgroundWindows {
public:
    BackgroundWindows(Gui& gui, std::function<int(void)> askToQuit);

    BackgroundWindow& fullscreen() { return fullscreen_; }
    BackgroundWindow& windowed() { return windowed_; }
    // The variant in use.
    BackgroundWindow& InUse() { return windowedInUse_ ? windowed_ : fullscreen_; }
    void UseWindowed(bool windowed) { windowedInUse_ = windowed; }
    // On both variants, so that it holds whichever is in use.
    void SetEscape(bool enabled) {
        fullscreen_.SetEscape(enabled);
        windowed_.SetEscape(enabled);
    }
    void HoldQuit(bool held) {
        fullscreen_.HoldQuit(held);
        windowed_.HoldQuit(held);
    }
    // The common set-up of every screen: a child of the variant in use, with the keyboard on the
    // background window, where Escape is handled.
    void Attach(Widget& screen);

private:
    Gui& gui_;
    BackgroundWindow fullscreen_;
    BackgroundWindow windowed_;
    bool windowedInUse_ = false;
};

}  // namespace altavex
