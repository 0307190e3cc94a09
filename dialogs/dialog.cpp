/*
 * Implements the shared dialog: the constructor centres the window and wires mouse moves over the
 * backdrop and lamp to clear button highlights, buttons collect in `butt_`, and `ShowModal` blinks
 * the lamp and runs the GUI's modal loop until `Close` clears `open_`.
 */
#include "dialogs/dialog.h"

#include "platform/gui.h"
#include "ui/background_window.h"

namespace altavex {

// Centred on the canvas: a 320 x 184 box on 640 x 480 lands at (160, 148).
Dialog::Dialog(UiContext& ui, int width, int height, const char* backdropArt, Rect bulbRect, const char* bulbArt)
    : TopWindow(ui.gui, {(Gui::kCanvasWidth - width) / 2, (Gui::kCanvasHeight - height) / 2, width, height}),
      ui_(ui),
      backdrop_(this, {0, 0, width, height}),
      bulb_(this, bulbRect),
      bulbTimer_(ui.loop(), [this](bool lit) { bulb_.SetVisible(lit); }) {
    backdrop_.SetPicture(ui.images.Get(backdropArt));
    // Moving over the backdrop or the lamp means the mouse has left every button, so any highlight
    // goes out.
    backdrop_.onMouseMove = [this](const MouseArgs&) { ResetButtons(); };
    bulb_.SetPicture(ui.images.Get(bulbArt));
    bulb_.onMouseMove = [this](const MouseArgs&) { ResetButtons(); };
}

Dialog::~Dialog() = default;

Dialog::DialogButton& Dialog::AddButton(Rect rect, const char* normalArt, const char* highlightedArt) {
    DialogButton button;
    button.picture = std::make_unique<Picture>(this, rect);
    if (normalArt) button.normal = ui_.images.Get(normalArt);
    if (highlightedArt) button.highlighted = ui_.images.Get(highlightedArt);
    button.picture->SetPicture(button.normal);
    butt_.push_back(std::move(button));
    // The reference points into `butt_`, so a later `AddButton` may reallocate the vector and
    // leave it dangling.
    return butt_.back();
}

void Dialog::ResetButtons() {
    for (DialogButton& button : butt_) {
        if (button.highlightFlag) {
            button.picture->SetPicture(button.normal);
            button.highlightFlag = false;
        }
    }
}

// `i` must index `butt_`; the sound plays only when the picture actually changes, so repeated
// moves over one button stay silent.
void Dialog::HighlightButton(int i) {
    for (std::size_t k = 0; k < butt_.size(); ++k) {
        if (static_cast<int>(k) != i && butt_[k].highlightFlag) {
            butt_[k].picture->SetPicture(butt_[k].normal);
            butt_[k].highlightFlag = false;
        }
    }
    DialogButton& button = butt_[i];
    if (!button.picture->Shows(button.highlighted)) {
        button.picture->SetPicture(button.highlighted);
        button.highlightFlag = true;
        PlaySound("\\res\\highlight.wav", PlayMode::Async);
    }
}

void Dialog::ClickAndClose() {
    // Synchronous, so the click finishes before the window goes.
    PlaySound("\\res\\click1.wav", PlayMode::Sync);
    Close();
}

void Dialog::ShowModal(Widget& /*owner*/) {
    // Dialogs are placed centred on the screen whatever their owner; the owner only stays
    // blocked underneath.
    ui_.backgrounds.InUse().UnpinBackground();
    open_ = true;
    // The lamp blinks only while the dialog is up, so that a closed dialog leaves nothing ticking;
    // each tick turns it over.
    bulbTimer_.Start(!bulb_.Visible());
    // Returns only once `Close` has set `open_` to false.
    ui_.gui.RunModal(*this, [this] { return !open_; });
    bulbTimer_.Stop();
    Hide();
}

}  // namespace altavex
