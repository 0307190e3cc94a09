// The list requester: six rows of RequesterList at a time with scroll arrows, a tick to confirm
// and a cross to cancel. Returns the chosen position or -1. Driven by the mouse alone.
#pragma once

#include "dialogs/dialog.h"

#include <array>
#include <memory>

namespace altavex {

class RequesterDialog final : public Dialog {
public:
    explicit RequesterDialog(FrontEnd& frontEnd);

    // The position of the chosen entry of RequesterList (0 to numentries - 1), or -1 when the
    // player cancelled. Does not return before the requester closed.
    std::int16_t Requester(Widget& owner, int numentries);

    // What the player sees, for tests.
    const std::string& RowText(int r) const { return slot_[r]->Text(); }
    bool RowSelected(int r) const { return slot_[r]->Opaque(); }
    bool ButtonHighlighted(int i) const { return butt_[i].picture->Shows(butt_[i].highlighted); }
    int Top() const { return top_; }
    int Selected() const { return selected_; }

    enum Button { kTick = 0, kCross = 1, kUp = 2, kDown = 3 };

private:
    void ShowRows();
    void OnButtMouseMove(int i);
    void OnButtClick(int i);
    void OnRowClick(int r);
    void OnRowDoubleClick(int r);

    std::array<std::unique_ptr<Label>, 6> slot_;
    std::int16_t count_ = 0;
    int top_ = 0;
    int selected_ = -1;
    std::int16_t result_ = -1;
};

}  // namespace altavex
