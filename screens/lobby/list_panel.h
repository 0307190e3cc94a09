// The list on the right of the lobby: while browsing, the games on offer (a click selects one, a
// double-click joins it); inside a game, its options with their values (the host's click on a
// value takes the next one) and, for a nation-set option, four small flags lit for the nations in
// the set (the host's click on a flag adds or removes that nation). The arrows scroll it; held
// down they repeat inside a game only.
#pragma once

#include "screens/lobby/lobby_area.h"
#include "screens/lobby_layout.h"

#include <array>
#include <functional>
#include <memory>

namespace altavex {

class ListPanel {
public:
    struct Handlers {
        std::function<void(int position)> join;              // a game row double-clicked
        std::function<void(std::size_t option)> nextValue;   // a value clicked inside a game
        std::function<void(std::size_t option, int nation)> toggleNation;
        std::function<void()> beforeJoin;                    // the name field loses the focus first
    };

    ListPanel(const LobbyArea& area, const std::array<Image, LobbyLayout::kNations>& smallFlags,
              const std::array<Image, LobbyLayout::kNations>& darkSmallFlags, Handlers handlers);

    // Draws the games or the options from the current scroll position.
    void Draw();
    // Empties every row, hides the flags, drops the selection and scrolls back to the top.
    void Clear();
    void Unselect();
    void Scroll(int delta, bool pressed);
    void StartScrolling(int delta);
    void StopScrolling();

    // The list position of the selected game, or -1.
    std::int16_t Selected() const { return selected_; }
    void Deselect() { selected_ = -1; }
    std::int16_t ScrollPosition() const { return scroll_; }
    const std::string& ConfigText(int r) const { return config_[r]->Text(); }
    const std::string& ValueText(int r) const { return value_[r]->Text(); }
    bool FlagShows(int k, const Image& flag) const { return flagCombo_[k]->Shows(flag); }

private:
    using L = LobbyLayout;
    void DrawGames();
    void DrawOptions();
    void HideFlags(int r);
    void OnRowClick(int r);
    void OnRowDoubleClick(int r);
    void OnValueClick(int r);
    void OnFlagClick(int k);

    LobbyArea area_;
    const std::array<Image, L::kNations>& smallFlags_;
    const std::array<Image, L::kNations>& darkSmallFlags_;
    Handlers handlers_;
    std::array<std::unique_ptr<Label>, L::kRows> config_, value_;
    std::array<std::unique_ptr<Picture>, L::kNations * L::kRows> flagCombo_;
    Timer scrollUp_, scrollDown_;
    std::int16_t selected_ = -1, scroll_ = 0, entries_ = 0;
};

}  // namespace altavex
