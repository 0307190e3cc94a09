/*
 * Keeps the lobby's player list: eleven label rows, each with a small flag picture, drawn from the
 * lobby's player vector starting at scroll_. Draw rebuilds every row from the current state and
 * drops a selection that now lies past the end. A click selects one row by its absolute player
 * index. StartScrolling takes one step at once and arms the matching timer; each timer tick calls
 * Scroll with pressed false, which switches that timer to the repeat rate, and StopScrolling halts
 * both timers.
 */
#include "screens/lobby/player_list.h"

#include "screens/lobby/lobby_style.h"

#include <algorithm>

namespace altavex {

using namespace lobby_style;

namespace {
// Delay in milliseconds before a held arrow's first repeated step, then the spacing of every step
// after it.
constexpr std::uint32_t kFirstStepMs = 200, kRepeatMs = 50;
}  // namespace

// The flag array is held by reference, so the caller's array must outlive the list. Both timers
// start at the first-step delay and call Scroll with pressed false when they fire.
PlayerList::PlayerList(const LobbyArea& area, const std::array<Image, L::kNations>& smallFlags)
    : area_(area),
      smallFlags_(smallFlags),
      scrollUp_(area.ui.loop(), kFirstStepMs, [this] { Scroll(-1, false); }),
      scrollDown_(area.ui.loop(), kFirstStepMs, [this] { Scroll(+1, false); }) {
    for (int r = 0; r < L::kRows; ++r) {
        rows_[r] = std::make_unique<Label>(&area.screen, L::PlayerRow(r), kRowFont, kGrey);
        flags_[r] = std::make_unique<Picture>(&area.screen, L::SmallFlag(r));
        rows_[r]->SetBackground(kBlack, true);
        // Any pointer movement over a name row or its flag goes to the area's onPointer callback.
        rows_[r]->onMouseMove = [this](const MouseArgs&) { area_.onPointer(); };
        flags_[r]->onMouseMove = [this](const MouseArgs&) { area_.onPointer(); };
        // Each click captures its row number r, not a player index; OnRowClick adds the scroll
        // position to get one.
        rows_[r]->onClick = [this, r] { OnRowClick(r); };
    }
}

void PlayerList::Draw() {
    const LobbyState& s = area_.lobby.state;
    // last is -1 for an empty player list, so every row is emptied and any selection is dropped.
    const int last = static_cast<int>(s.players.size()) - 1;
    if (selected_ > last) {
        Unselect();
        selected_ = -1;
    }
    for (int r = 0; r < L::kRows; ++r) {
        const int index = scroll_ + r;
        if (index < 0 || index > last) {
            rows_[r]->SetText("");
            flags_[r]->SetPicture(nullptr);
            continue;
        }
        const LobbyPlayer& e = s.players[static_cast<std::size_t>(index)];
        // A row emptied by clearing keeps what it shows; a name of zero bytes only is drawn.
        if (e.name.empty()) continue;
        const std::string name = CutAtZero(e.name);
        const bool own = e.id == s.networklocalid;
        // Away wins over host, and host over own, so the host's own row reads " (HOST)" and not "
        // *".
        const char* mark = e.away ? " (away)" : e.id == area_.lobby.HostId() ? " (HOST)" : own ? " *" : "";
        const std::string text = name + mark;
        // A seat kept for a player who lost the connection is greyed until the player is back.
        const Colour colour = e.away ? ToColour(kLightGrey)
                              : own  ? ToColour(kColourTable[static_cast<std::size_t>(s.colour)])
                                     : ToColour(e.colour);
        // Logs only when the text or colour differs from what the row already shows, so an
        // unchanged redraw writes nothing.
        if (rows_[r]->Text() != text || rows_[r]->GetColour() != colour)
            area_.ui.log("Lobby player: " + text + " [" + ColourText(colour) + "]");
        rows_[r]->SetText(text);
        rows_[r]->SetColour(colour);
        rows_[r]->SetHalo(HaloFor(colour));
        // The own row takes the nation chosen here. The value is clamped to 0..3 before it indexes
        // the flag array, so an out-of-range nation shows flag 0 or flag 3.
        const int nation = std::clamp<int>(own ? s.nation : e.nation, 0, L::kNations - 1);
        flags_[r]->SetPicture(smallFlags_[nation]);
    }
}

void PlayerList::Clear() {
    for (int r = 0; r < L::kRows; ++r) {
        rows_[r]->SetText("");
        flags_[r]->SetPicture(nullptr);
    }
    scroll_ = 0;
    Draw();
}

void PlayerList::Unselect() {
    for (auto& row : rows_) row->SetBackground(kBlack, true);
}

void PlayerList::OnRowClick(int r) {
    const int index = scroll_ + r;
    // Empty rows and the row already selected are ignored, so a repeated click doesn't unselect
    // and reselect.
    if (rows_[r]->Text().empty() || selected_ == index) return;
    Unselect();
    area_.Tick();
    rows_[r]->SetBackground(kSelected, true);
    selected_ = static_cast<std::int16_t>(index);
}

void PlayerList::Scroll(int delta, bool pressed) {
    // Held, the first step waits 200 ms and the next come every 50 ms.
    if (!pressed) (delta < 0 ? scrollUp_ : scrollDown_).SetInterval(kRepeatMs);
    const int last = static_cast<int>(area_.lobby.state.players.size()) - 1;
    // Down moves only while scroll_ + 10 < last. With 15 players (last 14), the top stops at 4,
    // and the eleven rows show players 4 to 14.
    const bool moves = delta < 0 ? scroll_ > 0 : scroll_ + 10 < last;
    if (!moves) return;
    // Only the press of the arrow itself clicks; repeats from the timer are silent.
    if (pressed) area_.Click();
    scroll_ = static_cast<std::int16_t>(scroll_ + delta);
    Draw();
}

void PlayerList::StartScrolling(int delta) {
    Scroll(delta, true);
    Timer& timer = delta < 0 ? scrollUp_ : scrollDown_;
    // The interval is set back to the first-step delay because an earlier hold left it at the
    // repeat rate.
    timer.SetInterval(kFirstStepMs);
    timer.Start();
}

void PlayerList::StopScrolling() {
    scrollUp_.Stop();
    scrollDown_.Stop();
}

}  // namespace altavex
