/*
 * Lists up to kMaxEntries of the caller's strings in six Label rows and returns the chosen
 * position. top_ is the entry in the first row, and selected_ is the highlighted entry, or -1 when
 * the list is empty. A row click selects; a double-click or the tick confirms into result_; the
 * cross leaves -1, which Requester turns into nullopt. ShowRows redraws every row from top_ and
 * selected_ after each change, and entries_ points at the caller's strings only while ShowModal
 * runs.
 */
#include "dialogs/requester.h"

#include "dialogs/dialog_layout.h"

#include <algorithm>

namespace altavex {

using L = RequesterLayout;

RequesterDialog::RequesterDialog(UiContext& ui)
    : Dialog(ui, L::kWidth, L::kHeight, "res\\requester.jpg", L::kBulb, "res\\dlg_bulb.jpg") {
    for (int r = 0; r < L::kRows; ++r) {
        slot_[r] = std::make_unique<Label>(this, Rect{L::kRowLeft, L::kRowTops[r], L::kRowWidth, L::kRowHeight},
                                           FontStyle{FontFace::Arial, L::kRowPoints, false}, L::kRowText);
        slot_[r]->onMouseMove = [this](const MouseArgs&) { ResetButtons(); };
        slot_[r]->onClick = [this, r] { OnRowClick(r); };
        slot_[r]->onDoubleClick = [this, r] { OnRowDoubleClick(r); };
    }
    AddButton(L::kButtons[kTick], "res\\dlg_tick.jpg", "res\\dlg_tick_lit.jpg");
    AddButton(L::kButtons[kCross], "res\\dlg_cross.jpg", "res\\dlg_cross_lit.jpg");
    AddButton(L::kButtons[kUp], "res\\dlg_up.jpg", "res\\dlg_up_lit.jpg");
    AddButton(L::kButtons[kDown], "res\\dlg_down.jpg", "res\\dlg_down_lit.jpg");
    for (int i = 0; i < 4; ++i) {
        butt_[i].picture->onMouseMove = [this, i](const MouseArgs&) { OnButtMouseMove(i); };
        butt_[i].picture->onClick = [this, i] { OnButtClick(i); };
    }
    // A quick second click on an arrow scrolls again rather than being taken as a double-click.
    for (int i : {kUp, kDown}) butt_[i].picture->onDoubleClick = [this, i] { OnButtClick(i); };
    bulb_.BringToFront();
    ResetButtons();
}

std::optional<int> RequesterDialog::Requester(Widget& owner, std::span<const std::string> entries) {
    // Each call starts afresh: list at its top, first entry selected, buttons normal.
    entries_ = entries.first(std::min(entries.size(), kMaxEntries));
    // The cap of 1025 entries keeps the count within int16_t.
    count_ = static_cast<std::int16_t>(entries_.size());
    top_ = 0;
    ResetButtons();
    selected_ = count_ >= 1 ? 0 : -1;
    result_ = -1;
    ShowRows();
    ShowModal(owner);
    // Emptied after the dialog closes, so no span into the caller's strings outlives the call.
    entries_ = {};
    if (result_ < 0) return std::nullopt;
    return result_;
}

void RequesterDialog::ShowRows() {
    for (int r = 0; r < L::kRows; ++r) {
        // Every row is blanked and unselected first, so rows past the end of a short list stay
        // empty.
        slot_[r]->SetText("");
        slot_[r]->SetBackground(L::kSelectedBack, false);
    }
    if (count_ == 0) return;
    for (int r = 0; r < L::kRows && top_ + r < count_; ++r) {
        slot_[r]->SetText(entries_[top_ + r]);
        // Row r shows entry top_ + r; for example, with top_ 3 and selected_ 5, row 2 is
        // highlighted.
        slot_[r]->SetBackground(L::kSelectedBack, top_ + r == selected_);
    }
}

void RequesterDialog::OnButtMouseMove(int i) {
    // With nothing selected the tick would do nothing, so it does not light up either.
    if (i == kTick && selected_ == -1) {
        ResetButtons();
        return;
    }
    HighlightButton(i);
}

void RequesterDialog::OnButtClick(int i) {
    switch (i) {
        case kTick:
            if (selected_ == -1) return;
            PlaySound("\\res\\click1.wav", PlayMode::Sync);
            result_ = static_cast<std::int16_t>(selected_);
            Close();
            break;
        case kCross:
            result_ = -1;
            ClickAndClose();
            break;
        case kUp:
            if (top_ >= 1) {
                --top_;
                ShowRows();
            }
            break;
        case kDown:
            // Scrolls only while entries remain below the last row. With 10 entries and six rows,
            // top_ stops at 4, showing entries 4 to 9. With six or fewer entries, count_ - kRows
            // is at most 0, so the list never scrolls.
            if (top_ < count_ - L::kRows) {
                ++top_;
                ShowRows();
            }
            break;
        default:
            break;
    }
}

void RequesterDialog::OnRowClick(int r) {
    // Clicks on the blank rows below a short list are ignored.
    if (top_ + r >= count_) return;
    PlaySound("\\res\\highlight.wav", PlayMode::Async);
    selected_ = top_ + r;
    ShowRows();
}

void RequesterDialog::OnRowDoubleClick(int r) {
    if (top_ + r >= count_) return;
    // Selects and confirms in one step, just as a click followed by the tick would.
    PlaySound("\\res\\click1.wav", PlayMode::Sync);
    selected_ = top_ + r;
    result_ = static_cast<std::int16_t>(selected_);
    Close();
}

}  // namespace altavex
