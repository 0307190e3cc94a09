// The list requester: six rows of the caller's entries at a time with scroll arrows, a tick to
// confirm and a cross to cancel. Returns the chosen position, or nothing when the player
// cancelled. Driven by the mouse alone.
#pragma once

#include "dialogs/dialog.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace altavex {

class RequesterDialog final : public Dialog {
public:
    explicit RequesterDialog(UiContext& ui);

    // The most entries it lists; further ones are left out.
    static constexpr std::size_t kMaxEntries = 1025;

    // The position of the chosen entry, or nothing when the player cancelled. Does not return
    // before the requester closed.
    std::optional<int> Requester(Widget& owner, std::span<const std::string> entries);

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
    std::span<const std::string> entries_;  // while the requester is up
    std::int16_t count_ = 0;
    int top_ = 0;
    int selected_ = -1;
    std::int16_t result_ = -1;
};

}  // namespace altavex
