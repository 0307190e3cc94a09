/*
 * Runs the one-line text input. InputBox clears the result, unlights both buttons, loads the
 * starting text, focuses the field and blocks in ShowModal until a handler closes the box. The
 * tick or Enter copies the field into result_ only when it is non-empty, while the cross clears
 * it, so an empty result always means cancel. Each button's highlightFlag records whether its lit
 * picture is showing.
 */
#include "dialogs/input_box.h"

#include "dialogs/dialog_layout.h"

namespace altavex {

using L = InputBoxLayout;

InputBoxDialog::InputBoxDialog(UiContext& ui)
    : Dialog(ui, L::kWidth, L::kHeight, "res\\inputbox.jpg", L::kBulb, "res\\inp_bulb.jpg"),
      inputText_(this, L::kText, FontStyle{FontFace::Arial, L::kTextPoints, true}, L::kTextColour, Colour{0, 0, 0}) {
    inputText_.onMouseMove = [this](const MouseArgs&) { ResetButtons(); };
    inputText_.onKeyPress = [this](std::int32_t charCode) { OnKeyPress(charCode); };
    // No normal pictures: the backdrop's drawing of the button shows until it is lit.
    AddButton(L::kButtons[kTick], nullptr, "res\\inp_tick_lit.jpg");
    AddButton(L::kButtons[kCross], nullptr, "res\\inp_cross_lit.jpg");
    for (int i = 0; i < 2; ++i) {
        butt_[i].picture->onMouseMove = [this, i](const MouseArgs&) { OnButtMouseMove(i); };
        butt_[i].picture->onClick = [this, i] { OnButtClick(i); };
    }
    // The lamp of this box starts dark.
    bulb_.Hide();
    bulb_.BringToFront();
}

std::string InputBoxDialog::InputBox(const std::string& defaulttext, Widget& owner) {
    result_.clear();
    Unlight(kTick);
    Unlight(kCross);
    inputText_.SetText(defaulttext);
    ui_.gui.SetFocus(&inputText_);
    ShowModal(owner);
    return result_;
}

void InputBoxDialog::Unlight(int i) {
    // Clearing the picture lets the backdrop's own drawing of the button show through again.
    butt_[i].picture->Clear();
    butt_[i].highlightFlag = false;
}

void InputBoxDialog::OnButtMouseMove(int i) {
    // The buttons are 0 and 1, so 1 - i is the other one; it is unlit first so that at most one
    // button is lit.
    const int other = 1 - i;
    if (butt_[other].highlightFlag) Unlight(other);
    // The tick stays dark over an empty field, in line with a click on it then doing nothing.
    if (i == kTick && inputText_.Text().empty()) return;
    // The flag, not the picture, decides: a button lights again after any reset.
    if (!butt_[i].highlightFlag) {
        butt_[i].picture->SetPicture(butt_[i].highlighted);
        butt_[i].highlightFlag = true;
        PlaySound("\\res\\highlight.wav", PlayMode::Async);
    }
}

void InputBoxDialog::OnButtClick(int i) {
    if (i == kTick) {
        if (inputText_.Text().empty()) return;
        // Played synchronously, so it finishes before the box closes.
        PlaySound("\\res\\click1.wav", PlayMode::Sync);
        result_ = inputText_.Text();
        Close();
    } else {
        result_.clear();
        ClickAndClose();
    }
}

void InputBoxDialog::OnKeyPress(std::int32_t charCode) {
    PlaySound("\\res\\highlight.wav", PlayMode::Async);
    // Every key plays the highlight sound, but only Enter with a non-empty field confirms, just as
    // the tick does.
    if (charCode == kKeyEnter && !inputText_.Text().empty()) {
        result_ = inputText_.Text();
        Close();
    }
}

}  // namespace altavex
