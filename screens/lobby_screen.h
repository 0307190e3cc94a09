// The multiplayer lobby: a player picks a connection provider, sees the games on offer, hosts or
// joins one, chats with the other players, sets colour, nation and aircraft, and, as host, sets
// the game's options, locks the session and starts the game for everybody.
//
// The lobby's state and its messages live in net/ (Lobby); this screen draws that state, turns
// clicks into the lobby's operations and runs its timers. It has no lamps, and lights its buttons
// by their own conditions: a button whose action cannot run now stays dark and silent.
#pragma once

#include "net/game_database.h"
#include "net/lobby.h"
#include "net/network.h"
#include "net/network_worker.h"
#include "screens/lobby_layout.h"
#include "screens/screen_context.h"
#include "ui/menu_screen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace altavex {

class SessionCalls;

class LobbyScreen final : public MenuScreen, private LobbyView {
public:
    // With `inlineCalls` the session calls run at once on the loop's thread (tests' sessions);
    // otherwise on the lobby's network worker.
    LobbyScreen(ScreenContext& context, SessionCalls& sessions, bool inlineCalls = false);
    ~LobbyScreen() override;

    // Enters the lobby from the main menu: asks for a provider, then lists the games. Without a
    // provider the main menu comes back.
    void ShowScreen();

    // Operations the lobby's parts share.
    void ClearHighlights();
    void HideAllHelpLabels();

    // What the player sees, for tests.
    const Lobby& lobby() const { return lobby_; }
    const GameDatabase& database() const { return database_; }
    bool Lights(int button) const;
    const std::string& PlayerNameText() const { return playerName_.Text(); }
    const std::string& ChatInputText() const { return chatInput_.Text(); }
    const std::string& ChatText(int i) const { return chat_[i]->Text(); }
    Colour ChatColour(int i) const { return chat_[i]->GetColour(); }
    const std::string& PlayerRowText(int r) const { return players_[r]->Text(); }
    Colour PlayerRowColour(int r) const { return players_[r]->GetColour(); }
    bool SmallFlagShows(int r, int nation) const { return smallFlags_[r]->Shows(smallFlagStore_[nation]); }
    const std::string& ConfigText(int r) const { return config_[r]->Text(); }
    const std::string& ValueText(int r) const { return value_[r]->Text(); }
    // Whether flag picture k of the right list shows nation k % 4 lit.
    bool FlagComboLit(int k) const { return flagCombo_[k]->Shows(smallFlagStore_[k % 4]); }
    const std::string& GameTitle() const { return gameTitle_.Text(); }
    const std::string& CurrentPlane() const { return currentPlane_.Text(); }
    bool FlagShows(int nation) const { return flag_.Shows(flagStore_[nation]); }
    bool LockShowsOpen() const { return lockBack_.Shows(lockIcon_[3]); }
    bool FlashRunning() const { return flash_.Running(); }
    bool ChatTimerRunning() const { return chatTimer_.Running(); }
    std::int16_t CurrentGame() const { return currGame_; }
    std::int16_t CurrentPlayer() const { return currPlayer_; }
    std::int16_t ListScroll() const { return scrollGamesPos_; }
    std::int16_t PlayerScroll() const { return scrollPlayerPos_; }

private:
    using L = LobbyLayout;

    void Load();
    void OnActiveButtonClick(int i) override;
    void OnButtonMouseMove(int i);
    void OnQuietMouseMove();
    void OnListMouseMove();
    void StopScrollTimers();

    // Provider and game list.
    // Asks the player for a provider and opens it; false when none was chosen.
    bool ChooseProvider();
    void SetNetworkTimers(bool on);
    void DrawListPanel(int first);
    void DrawGameList(int first);
    void DrawOptionList(int first);
    void ClearListPanel();
    void UnselectListRows();
    void OnListRowClick(int r);
    void OnListRowDoubleClick(int r);
    void Join(int position);
    void HostGame();
    void OnLeaveClick();
    void BackToMainMenu(bool closeNetwork);
    std::optional<MissionFacts> LookUpMission(std::string_view missionFile);
    std::string MissionTitle(const MissionInfo& mission) const;

    // Player list and own choices.
    void DrawPlayerList(int first);
    void ClearPlayerList();
    void UnselectPlayerRows();
    void OnPlayerRowClick(int r);
    void ScrollPlayers(int delta, bool withSound);
    void ScrollList(int delta, bool withSound);
    void OnColourClick();
    void OnFlagClick();
    void ChooseAircraft();
    void Kick();
    void ShowOwnColour();
    void ShowOwnNation();
    void ShowOwnAircraft();

    // Options, lock and start.
    void OnValueClick(int r);
    void OnFlagComboClick(int k);
    void Lock();
    void Start();
    void OnFlash();
    void ShowLockPictures(bool open);

    // Chat and name.
    void OnChatKey(std::int32_t key);
    void OnNameKey(std::int32_t key);
    void OnNameFocusLost();

    // LobbyView.
    std::string Text(int number) override;
    void WriteNetworkSetting(std::string_view key, int value) override;
    void ChatLineAdded(std::string_view text, Rgb colour) override;
    void PlayersChanged() override;
    void OptionsChanged() override;
    void OwnNationChanged() override;
    void OwnAircraftChanged() override;
    void OwnColourChanged() override;
    void PhaseChanged() override;
    void GamesChanged() override;
    void Tell(const std::string& message) override;
    void SessionEnded(SessionEnd how) override;
    void GameStarting(const std::string& optionString, const NetGameInfoBytes& info) override;

    void Click() { PlaySound("\\res\\click1.wav", PlayMode::Sync); }
    void FocusChat();
    void ShowChat();

    ScreenContext& context_;
    std::unique_ptr<Network> inlineNetwork_;
    // Before the lobby: the lobby goes first, then the worker ends its thread.
    std::unique_ptr<NetworkWorker> worker_;
    GameDatabase database_;
    Lobby lobby_;
    LobbyPhase shownPhase_ = LobbyPhase::Closed;

    TextBox playerName_;
    Shape playerColour_;
    Picture changeColour_;
    Picture flag_;
    Label currentPlane_;
    Label gameTitle_;
    TextBox chatInput_;
    Picture lockBack_;
    std::array<std::unique_ptr<Label>, L::kRows> players_, config_, value_;
    std::array<std::unique_ptr<Picture>, L::kRows> smallFlags_;
    std::array<std::unique_ptr<Picture>, 4 * L::kRows> flagCombo_;
    std::array<std::unique_ptr<Label>, L::kChatLines> chat_;
    std::array<Image, L::kNations> flagStore_, smallFlagStore_, darkSmallFlagStore_;
    std::array<Image, L::kLockPictures> lockIcon_;

    Timer chatTimer_, playerTimer_, flash_;
    Timer scrollPlayersUp_, scrollPlayersDown_, scrollListUp_, scrollListDown_;

    bool loaded_ = false;
    bool lockSounded_ = false;
    bool nameFocused_ = false;
    std::int16_t currPlayer_ = -1, scrollPlayerPos_ = 0;
    std::int16_t currGame_ = -1, scrollGamesPos_ = 0, scrollGamesEntries_ = 0;
};

}  // namespace altavex
