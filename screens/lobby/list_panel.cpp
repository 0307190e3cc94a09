/*
 * Draws the lobby's scrolling list: kRows rows, each a name label, a value label and kNations flag
 * pictures. Draw chooses the content by lobby mode: the sessions found, or the game's option table
 * in mode 1. scroll_ is the table position shown on the first row, selected_ the absolute position
 * of the chosen session, and entries_ the bound Scroll checks. Clicks go to the caller's handlers
 * (beforeJoin, join, nextValue, toggleNation), and two timers repeat Scroll while a scroll button
 * is held.
 */
#include "screens/lobby/list_panel.h"

#include "screens/lobby/lobby_style.h"

namespace altavex {

using namespace lobby_style;

namespace {
// Repeat interval of both scroll timers: one row every 100 ms while held.
constexpr std::uint32_t kScrollMs = 100;
}  // namespace

ListPanel::ListPanel(const LobbyArea& area, const std::array<Image, L::kNations>& smallFlags,
                     const std::array<Image, L::kNations>& darkSmallFlags, Handlers handlers)
    : area_(area),
      smallFlags_(smallFlags),
      darkSmallFlags_(darkSmallFlags),
      handlers_(std::move(handlers)),
      scrollUp_(area.ui.loop(), kScrollMs, [this] { Scroll(-1, false); }),
      scrollDown_(area.ui.loop(), kScrollMs, [this] { Scroll(+1, false); }) {
    for (int r = 0; r < L::kRows; ++r) {
        config_[r] = std::make_unique<Label>(&area.screen, L::ConfigRow(r), kRowFont, kGrey);
        value_[r] = std::make_unique<Label>(&area.screen, L::ValueRow(r), kRowFont, kGrey);
        for (Label* row : {config_[r].get(), value_[r].get()}) {
            row->SetBackground(kBlack, true);
            row->onMouseMove = [this](const MouseArgs&) { area_.onPointer(); };
        }
        config_[r]->onClick = [this, r] { OnRowClick(r); };
        config_[r]->onDoubleClick = [this, r] { OnRowDoubleClick(r); };
        value_[r]->onClick = [this, r] { OnValueClick(r); };
        value_[r]->onDoubleClick = [this, r] { OnRowDoubleClick(r); };
    }
    // Picture k belongs to row k / kNations and nation k % kNations; all start hidden and only
    // DrawOptions shows them.
    for (int k = 0; k < L::kNations * L::kRows; ++k) {
        flagCombo_[k] = std::make_unique<Picture>(&area.screen, L::FlagCombo(k));
        flagCombo_[k]->SetVisible(false);
        flagCombo_[k]->onClick = [this, k] { OnFlagClick(k); };
    }
}

void ListPanel::Draw() {
    if (area_.lobby.state.mode == 1)
        DrawOptions();
    else
        DrawGames();
}

void ListPanel::HideFlags(int r) {
    for (int c = 0; c < L::kNations; ++c) flagCombo_[L::kNations * r + c]->SetVisible(false);
}

void ListPanel::DrawGames() {
    const std::vector<ListedGame>& games = area_.lobby.games();
    const int last = static_cast<int>(area_.lobby.SessionsFound());
    // A selection past the sessions now found loses its highlight when the list shrinks.
    if (selected_ >= last) Unselect();
    entries_ = static_cast<std::int16_t>(last);
    for (int r = 0; r < L::kRows; ++r) {
        const std::size_t position = static_cast<std::size_t>(scroll_ + r);
        // Rows past the end are left blank, and OnRowClick ignores blank rows.
        config_[r]->SetText(position < games.size() ? games[position].name : std::string());
        config_[r]->SetColour(kGrey);
        value_[r]->SetText("");
        HideFlags(r);
    }
}

void ListPanel::DrawOptions() {
    const std::vector<OptionDef>& options = area_.database.optionTable;
    // Here entries_ is one less than the table size: with 15 options it is 14, so Scroll moves
    // down while scroll_ + 10 < 14 and stops at scroll_ 4.
    entries_ = static_cast<std::int16_t>(static_cast<int>(options.size()) - 1);
    for (int r = 0; r < L::kRows; ++r) {
        const std::size_t i = static_cast<std::size_t>(scroll_ + r);
        if (i >= options.size()) {
            for (Label* row : {config_[r].get(), value_[r].get()}) {
                row->SetText("");
                row->SetColour(kGrey);
            }
            HideFlags(r);
            continue;
        }
        const OptionDef& option = options[i];
        const Colour ink = option.frozen ? kGrey : kWhite;
        // Type "1" marks a nation set, whose value is shown as flags instead of text.
        const bool nationSet = option.type == "1";
        // A row whose option has no description keeps what it showed; a nation set's flags too.
        if (nationSet && option.description.empty()) continue;
        if (nationSet) {
            const int mask = NationCodeToMask(option.CurrentText());
            for (int c = 0; c < L::kNations; ++c) {
                Picture& picture = *flagCombo_[L::kNations * r + c];
                picture.SetVisible(true);
                // Bit c of the mask lights nation c: a mask of 5 (binary 101) lights nations 0 and
                // 2 and darkens the rest.
                picture.SetPicture(mask & (1 << c) ? smallFlags_[c] : darkSmallFlags_[c]);
            }
        } else {
            HideFlags(r);
        }
        // A row with no description has its flags hidden but keeps its old texts.
        if (option.description.empty()) continue;
        config_[r]->SetText(option.description);
        value_[r]->SetText(nationSet ? std::string() : option.CurrentText());
        config_[r]->SetColour(ink);
        value_[r]->SetColour(ink);
    }
}

void ListPanel::Clear() {
    for (int r = 0; r < L::kRows; ++r) {
        for (Label* row : {config_[r].get(), value_[r].get()}) {
            row->SetText("");
            row->SetColour(kGrey);
        }
    }
    for (auto& picture : flagCombo_) {
        picture->SetPicture(nullptr);
        picture->SetVisible(false);
    }
    selected_ = -1;
    scroll_ = 0;
    // Redraws at once so the rows are refilled for the current mode from the top.
    Draw();
}

void ListPanel::Unselect() {
    for (auto& row : config_) row->SetBackground(kBlack, true);
}

void ListPanel::OnRowClick(int r) {
    // Only session rows select; a blank row or the row already chosen does nothing, so Tick runs
    // only on a real change.
    if (area_.lobby.state.mode != 0) return;
    const int position = scroll_ + r;
    if (config_[r]->Text().empty() || selected_ == position) return;
    Unselect();
    area_.Tick();
    config_[r]->SetBackground(kSelected, true);
    // Stores the absolute position scroll_ + r, which is what join and the shrink check in
    // DrawGames compare against.
    selected_ = static_cast<std::int16_t>(position);
}

void ListPanel::OnRowDoubleClick(int r) {
    // beforeJoin runs on every double click; the join itself only while browsing.
    handlers_.beforeJoin();
    if (area_.lobby.state.phase == LobbyPhase::Browsing) handlers_.join(scroll_ + r);
}

void ListPanel::OnValueClick(int r) {
    const LobbyState& s = area_.lobby.state;
    if (s.mode == 0) return OnRowClick(r);
    // Options change only for the host, within the table, not for nation sets, and for frozen ones
    // only when unlocked.
    if (s.host == 0) return;
    const std::size_t i = static_cast<std::size_t>(scroll_ + r);
    if (i >= area_.database.optionTable.size()) return;
    const OptionDef& option = area_.database.optionTable[i];
    if ((option.frozen && !s.unlocked) || option.type == "1") return;
    area_.Click();
    handlers_.nextValue(i);
}

void ListPanel::OnFlagClick(int k) {
    const LobbyState& s = area_.lobby.state;
    // Flags need the unlocked state even on options that are not frozen.
    if (!s.unlocked || s.host == 0 || s.mode != 1) return;
    area_.Click();
    handlers_.toggleNation(static_cast<std::size_t>(scroll_ + k / L::kNations), k % L::kNations);
}

void ListPanel::Scroll(int delta, bool pressed) {
    // Held, the list moves on only inside a game, with a tick at each row.
    if (!pressed && area_.lobby.state.mode != 1) return;
    // Up stops at the first row; down uses entries_ as set by the last Draw.
    const bool moves = delta < 0 ? scroll_ > 0 : scroll_ + 10 < entries_;
    if (!moves) return;
    if (!pressed) area_.Tick();
    scroll_ = static_cast<std::int16_t>(scroll_ + delta);
    Draw();
}

void ListPanel::StartScrolling(int delta) {
    Scroll(delta, true);
    (delta < 0 ? scrollUp_ : scrollDown_).Start();
}

void ListPanel::StopScrolling() {
    scrollUp_.Stop();
    scrollDown_.Stop();
}

}  // namespace altavex
