/*
 * Shows a word-wrapped message with one of two button sets and blocks until a button is clicked.
 * The three buttons are built once: comb 1 shows the small tick and the cross, and comb 0 shows
 * the big tick alone. OnButtClick maps the cross to 1 and either tick to 0 before closing.
 */
#include "dialogs/message_box.h"

#include "dialogs/dialog_layout.h"

namespace altavex {

using L = MessageBoxLayout;

MessageBoxDialog::MessageBoxDialog(UiContext& ui)
    : Dialog(ui, L::kWidth, L::kHeight, "res\\msgbox.jpg", L::kBulb, "res\\dlg_bulb.jpg"),
      message_(this, L::kMessage, FontStyle{FontFace::Arial, L::kMessagePoints, true}, L::kMessageColour,
               Align::Centre) {
    message_.SetWordWrap(true);
    message_.onMouseMove = [this](const MouseArgs&) { ResetButtons(); };
    // The index order matters: MessageBox shows 0 and 2 together, and OnButtClick treats only
    // index 2 as the cross.
    AddButton(L::kButtons[0], "res\\dlg_tick.jpg", "res\\dlg_tick_lit.jpg");
    AddButton(L::kButtons[1], "res\\dlg_bigtick.jpg", "res\\dlg_bigtick_lit.jpg");
    AddButton(L::kButtons[2], "res\\dlg_cross.jpg", "res\\dlg_cross_lit.jpg");
    for (int i = 0; i < 3; ++i) {
        butt_[i].picture->onMouseMove = [this, i](const MouseArgs&) { HighlightButton(i); };
        butt_[i].picture->onClick = [this, i] { OnButtClick(i); };
    }
    bulb_.BringToFront();
}

std::int16_t MessageBoxDialog::MessageBox(const std::string& mess, std::int16_t comb, Widget& owner) {
    ResetButtons();
    message_.SetText(mess);
    butt_[0].picture->SetVisible(comb == 1);
    butt_[1].picture->SetVisible(comb == 0);
    butt_[2].picture->SetVisible(comb == 1);
    ShowModal(owner);
    return result_;
}

void MessageBoxDialog::OnButtClick(int i) {
    result_ = i == 2 ? 1 : 0;
    ClickAndClose();
}

}  // namespace altavex
