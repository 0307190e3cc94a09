// The multiplayer lobby: a player picks a connection provider, sees the games on offer, hosts or
// joins one, chats with the other players, sets colour, nation and aircraft, and, as host, sets
// the game's options, locks the session and starts the game for everybody.
//
// Every decision lives in the lobby's model (net/lobby.h). This screen owns the areas that draw
// it (the player list, the list of games or options, the chat), the own name, colour, flag and
// aircraft along the top, the lock, and the timers; it forwards what the player did to the model
// and redraws what the model says changed. It has no lamps, and lights its buttons by their own
// conditions: a button whose action cannot run now stays dark and silent.
#pragma once

#include "net/game_database.h"
#include "net/lobby.h"
#include "net/network.h"
#include "net/network_worker.h"
#include "screens/lobby/chat_area.h"
#include "screens/lobby/list_panel.h"
#include "screens/lobby/player_list.h"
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
    // otherwise on the lobby's network worker: `worker` when given (a test's, stepped by hand).
    LobbyScreen(ScreenContext& context, SessionCalls& sessions, bool inlineCalls = false,
                std::unique_ptr<NetworkWorker> worker = nullptr);
    ~LobbyScreen() override;

    // Enters the lobby from the main menu: asks for a provider, then lists the games. Without a
    // provider the main menu comes back.
    void ShowScreen();

    // What the player sees, for tests.
    const Lobby& lobby() const { return lobby_; }
    const GameDatabase& database() const { return database_; }
    bool Lights(int button) const { return ButtonLights(button); }
    const std::string& PlayerNameText() const { return playerName_.Text(); }
    const std::string& ChatInputText() const { return chat_.InputText(); }
    const std::string& ChatText(int i) const { return chat_.LineText(i); }
    Colour ChatColour(int i) const { return chat_.LineColour(i); }
    const std::string& PlayerRowText(int r) const { return players_.RowText(r); }
    Colour PlayerRowColour(int r) const { return players_.RowColour(r); }
    bool SmallFlagShows(int r, int nation) const { return players_.SmallFlagShows(r, smallFlagStore_[nation]); }
    const std::string& ConfigText(int r) const { return list_.ConfigText(r); }
    const std::string& ValueText(int r) const { return list_.ValueText(r); }
    // Whether flag picture k of the right list shows nation k % 4 lit.
    bool FlagComboLit(int k) const { return list_.FlagShows(k, smallFlagStore_[k % 4]); }
    const std::string& GameTitle() const { return gameTitle_.Text(); }
    const std::string& CurrentPlane() const { return currentPlane_.Text(); }
    bool FlagShows(int nation) const { return flag_.Shows(flagStore_[nation]); }
    bool LockShowsOpen() const { return lockBack_.Shows(lockIcon_[3]); }
    bool FlashRunning() const { return flash_.Running(); }
    bool ChatTimerRunning() const { return chatTimer_.Running(); }
    std::int16_t CurrentGame() const { return list_.Selected(); }
    std::int16_t CurrentPlayer() const { return players_.Selected(); }
    std::int16_t ListScroll() const { return list_.ScrollPosition(); }
    std::int16_t PlayerScroll() const { return players_.ScrollPosition(); }

private:
    using L = LobbyLayout;

    void Load();
    void OnActiveButtonClick(int i) override;
    bool ButtonLights(int button) const override;
    bool LitByPointer(int i) const override;
    bool PictureHeldElsewhere(int i) const override;
    void OnQuietMouseMove();
    void OnAreaMouseMove();
    void StopScrolling();
    void SetNetworkTimers(bool on);
    void FocusChat();
    void Click() { PlaySound("\\res\\click1.wav", PlayMode::Sync); }

    // Provider, games, joining, hosting, leaving.
    // Asks the player for a provider and opens it; false when none was chosen.
    bool ChooseProvider();
    // The input box for a server's address; false when the player cancelled it.
    bool EnterServerAddress();
    void Join(int position);
    void HostGame();
    void OnLeaveClick();
    void BackToMainMenu(bool closeNetwork);
    std::optional<MissionFacts> LookUpMission(std::string_view missionFile);
    std::string MissionTitle(const MissionInfo& mission) const;

    // Own choices.
    void Kick();
    void OnColourClick();
    void OnFlagClick();
    void ChooseAircraft();
    void ShowOwnColour();
    void ShowOwnNation();
    void ShowOwnAircraft();
    void OnNameKey(std::int32_t key);
    void OnNameFocusLost();
    void OnChatKey(std::int32_t key);

    // Lock and start.
    // While seats are kept for players away, the host is asked first; true to go on.
    bool GoOnWithoutAwayPlayers();
    void Lock();
    void Start();
    void OnFlash();
    void ShowLockPictures(bool open);

    // LobbyView.
    std::string Text(int number) override;
    void WriteNetworkSetting(std::string_view key, int value) override;
    void ChatLineAdded(std::string_view text, Rgb colour) override;
    void PlayersChanged() override;
    void PlayersCleared() override;
    void OptionsChanged() override;
    void OwnNationChanged() override;
    void OwnAircraftChanged() override;
    void OwnColourChanged() override;
    void PhaseChanged() override;
    void GameTitleChanged() override;
    void HostingBegun() override;
    void GamesChanged() override;
    void ProviderRefused() override;
    void Tell(const std::string& message) override;
    void SessionEnded(SessionEnd how) override;
    void GameStarting(const std::string& optionString, const NetGameInfoBytes& info) override;

    ScreenContext& context_;
    std::unique_ptr<Network> inlineNetwork_;
    // Before the lobby: the lobby goes first, then the worker ends its thread.
    std::unique_ptr<NetworkWorker> worker_;
    GameDatabase database_;
    Lobby lobby_;
    LobbyPhase shownPhase_ = LobbyPhase::Closed;

    std::array<Image, L::kNations> flagStore_, smallFlagStore_, darkSmallFlagStore_;
    std::array<Image, L::kLockPictures> lockIcon_;

    TextBox playerName_;
    Shape playerColour_;
    Picture changeColour_;
    Picture flag_;
    Label currentPlane_;
    Label gameTitle_;
    Picture lockBack_;
    PlayerList players_;
    ListPanel list_;
    ChatArea chat_;

    Timer chatTimer_, playerTimer_, flash_;

    bool loaded_ = false;
};

}  // namespace altavex
