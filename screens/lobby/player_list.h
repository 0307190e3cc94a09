// The player list on the left of the lobby: eleven rows of names in their colours with a small
// flag each, the own row marked " *" and the host's " (HOST)"; a click selects a row (the host
// kicks the selected player), the arrows scroll it, held down they repeat.
#pragma once

#include "screens/lobby/lobby_area.h"
#include "screens/lobby_layout.h"

#include <array>
#include <memory>

namespace altavex {

class PlayerList {
public:
    PlayerList(const LobbyArea& area, const std::array<Image, LobbyLayout::kNations>& smallFlags);

    // Draws the rows from the current scroll position.
    void Draw();
    // Empties every row and scrolls back to the top.
    void Clear();
    void Unselect();
    // One row up (-1) or down (+1); `pressed` for the press of the arrow itself, which clicks.
    void Scroll(int delta, bool pressed);
    // The arrow held down: the first step after 200 ms, the next every 50 ms.
    void StartScrolling(int delta);
    void StopScrolling();

    // The index into the lobby's rows of the selected player, or -1.
    std::int16_t Selected() const { return selected_; }
    void Deselect() { selected_ = -1; }
    std::int16_t ScrollPosition() const { return scroll_; }
    const std::string& RowText(int r) const { return rows_[r]->Text(); }
    Colour RowColour(int r) const { return rows_[r]->GetColour(); }
    bool SmallFlagShows(int r, const Image& flag) const { return flags_[r]->Shows(flag); }

private:
    using L = LobbyLayout;
    void OnRowClick(int r);

    LobbyArea area_;
    const std::array<Image, L::kNations>& smallFlags_;
    std::array<std::unique_ptr<Label>, L::kRows> rows_;
    std::array<std::unique_ptr<Picture>, L::kRows> flags_;
    Timer scrollUp_, scrollDown_;
    std::int16_t selected_ = -1, scroll_ = 0;
};

}  // namespace altavex
