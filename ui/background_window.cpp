#include "ui/background_window.h"

#include "platform/gui.h"

namespace altavex {

BackgroundWindow::BackgroundWindow(Gui& gui, Variant variant, std::function<int(void)> askToQuit)
    : TopWindow(gui, {0, 0, Gui::kCanvasWidth, Gui::kCanvasHeight}),
      variant_(variant),
      askToQuit_(std::move(askToQuit)) {
    onKey = [this](std::int32_t key) { OnKey(key); };
    if (variant_ == Variant::Windowed) onCloseRequest = [this] { OnCloseRequest(); };
    gui.AddWindow(this);
}

void BackgroundWindow::OnKey(std::int32_t keyCode) {
    if (keyCode == kKeyEscape && escapeEnabled_ && !quitHeld_) askToQuit_();
}

void BackgroundWindow::OnCloseRequest() {
    // The exit routine does not come back unless the player chose to stay; then the close is
    // refused and the window stays open.
    if (!quitHeld_) askToQuit_();
}

BackgroundWindows::BackgroundWindows(Gui& gui, std::function<int(void)> askToQuit)
    : gui_(gui),
      fullscreen_(gui, BackgroundWindow::Variant::Fullscreen, askToQuit),
      windowed_(gui, BackgroundWindow::Variant::Windowed, askToQuit) {}

void BackgroundWindows::Attach(Widget& screen) {
    screen.SetParent(&InUse());
    gui_.SetFocus(nullptr);
}

void BackgroundWindow::UnpinBackground() {
    // There is no always-on-top band here: dialogs are drawn above the background anyway.
}

}  // namespace altavex
