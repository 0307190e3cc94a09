// The lobby's state and every decision it makes: one state machine (LobbyPhase) whose named
// transitions are the public members below. It keeps the chat lines, the games on offer, the
// player rows with their colours and nations and the player's own choices; it joins, hosts,
// leaves and starts, and reads one message per tick and acts on it. The lobby screen draws this
// state, forwards what the player did, and is told what changed through LobbyView.
//
// Every session call goes through a NetworkWorker, so a call that waits (a listing, a join, the
// creation of a session or a player, a goodbye) never holds up the window. Each wait has a
// serial; an answer that comes back for a wait that was cancelled or overtaken is dropped, and a
// session joined too late is left at once.
//
// Whom a message comes from is the session's word, never the message's: kinds only the host
// sends are obeyed only when the host sent them, a colour, nation or aircraft message changes
// only its sender's row, and an index outside its range is dropped.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "net/game_database.h"
#include "net/lobby_messages.h"
#include "net/network.h"
#include "net/network_worker.h"

namespace altavex {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr int kColourCount = 7;
inline constexpr std::array<Rgb, kColourCount> kColourTable = {
    {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 0, 255}, {255, 0, 0}, {255, 255, 255}, {255, 255, 0}}};
inline constexpr Rgb kLightGrey{192, 192, 192};
inline constexpr Rgb kNewPlayerColour{255, 0, 0};

// Texts of the lobby that come from the language files.
namespace lobby_text {
inline constexpr int kKicked = 380, kHostClosed = 381, kLeft = 382, kJoined = 383, kHosting = 388;
inline constexpr int kEmptyWelcome = 392, kOwnAircraft = 393, kFliesThe = 394;
inline constexpr int kGamesFound = 395, kGamesFoundEnd = 396, kLookingForGames = 397, kWelcome = 398;
inline constexpr int kJoinFailed = 399, kCannotJoin = 410, kAircraftNames = 150;
inline constexpr int kJoiningGame = 420, kWaitingEnd = 421, kJoinCancelled = 422;
inline constexpr int kHostNoDatabase = 423, kHostDamagedDatabase = 424, kHostNoSession = 425, kHostNoPlayer = 426;
inline constexpr int kCreatingGame = 427;
inline constexpr int kEnterAddress = 428, kAddressPrompt = 429, kBadAddress = 430, kAddressNotKept = 431;
inline constexpr int kNameNotFound = 432, kServerSilent = 433, kJoinAtAddress = 434, kLocalOnly = 435;
inline constexpr int kNoDirectory = 436;
inline constexpr int kRefusedKicked = 437, kOnePlayerAway = 438, kPlayersAway = 439;
inline constexpr int kReconnecting = 440, kReconnected = 441, kNotReconnected = 442, kPlayerBack = 443;
inline constexpr int kAwaitingStart = 444, kMissedStart = 445, kStartNotSent = 446;
inline constexpr int kBehindAnotherRouter = 456, kForwardingLost = 457;
inline constexpr int kTooSlow = 450;
}  // namespace lobby_text

// The seven chat lines, oldest at the top; a long text fills several lines of 63 characters.
class ChatPanel {
public:
    static constexpr std::size_t kLineCount = 7;
    static constexpr std::size_t kLineLength = 63;
    struct Line {
        std::string text;  // UTF-8
        Rgb colour;
        bool operator==(const Line&) const = default;
    };

    void Add(std::string_view text, Rgb colour);
    // Puts a text in above the `below` lowest lines, the lines above it moving up.
    void Insert(std::size_t below, std::string_view text, Rgb colour);
    void Clear() { lines_ = {}; }
    // How many lines Add has filled so far.
    std::uint64_t LinesAdded() const { return added_; }
    const std::array<Line, kLineCount>& lines() const { return lines_; }

private:
    std::array<Line, kLineCount> lines_{};
    std::uint64_t added_ = 0;
};

struct LobbyPlayer {
    std::string name;  // as the player list gives it; cut at the first zero character to show it
    std::int32_t id = 0;
    Rgb colour = kNewPlayerColour;
    std::int16_t nation = 0;
    // On the host: the member's connection was lost and its seat is kept for it a while.
    bool away = false;
};

// A game of the last listing that offers itself to join.
struct ListedGame {
    std::size_t index = 0;  // its place in the session list the listing filled
    std::string name;       // UTF-8, cut at the first zero
    std::string mission;    // UTF-8: the mission file the game is played on
};

enum class LobbyPhase {
    Closed,      // no provider is open
    Browsing,    // a provider is open and the games on offer show
    Listing,     // waiting for the games on offer
    Joining,     // waiting for a host to take this player in
    Creating,    // waiting for the session and the player of a game hosted here
    Member,      // inside a game another player hosts
    Reconnecting,  // inside a game whose host can no longer be reached: trying to get back in
    HostOpen,    // hosting a game that new players may join
    HostLocked,  // hosting a game closed to new players: it may start
    Starting,    // the game starts: the network is being shut down
};

struct LobbyState {
    LobbyPhase phase = LobbyPhase::Closed;
    // Derived from the phase, in the form the screens and the game were built on.
    std::int16_t mode = 0;     // 0 outside a session, 1 inside one
    std::int16_t host = 0;     // -1 while hosting
    std::int16_t network = 0;  // -1 while a provider is open
    std::int32_t networklocalid = 0;
    bool unlocked = true;
    std::int16_t nation = 0;  // 0 to 3
    std::int16_t plane = 0;   // 0 to 11
    int colour = 0;           // this player's colour, 0 to 6 (kept in the settings)
    std::string playerName;   // this player's name (kept in the settings)
    std::string gameTitle;
    std::vector<LobbyPlayer> players;
    GameState gameState;  // the last UPDATESTATE received
};

// What the lobby asks of its screen and of the program around it.
class LobbyView {
public:
    enum class SessionEnd { Kicked, Closed };

    virtual ~LobbyView() = default;
    virtual std::string Text(int number) = 0;
    // Keeps a choice of section "network" of the settings ("colour", "nationality", "aircraft",
    // "name"), in memory and in the settings file, in the number form for numbers.
    virtual void WriteNetworkSetting(std::string_view key, int value) = 0;
    // A line was added to the chat (it may fill several of its lines).
    virtual void ChatLineAdded(std::string_view text, Rgb colour) = 0;
    virtual void PlayersChanged() = 0;
    // The session listed no player: the list shows nothing and scrolls back to the top.
    virtual void PlayersCleared() { PlayersChanged(); }
    virtual void OptionsChanged() = 0;
    virtual void OwnNationChanged() = 0;
    virtual void OwnAircraftChanged() = 0;
    virtual void OwnColourChanged() {}
    // The phase changed: what the screen shows of it (title, lists, lock, name box) follows.
    virtual void PhaseChanged() {}
    // The game's title changed while the phase did not (a join's player is being made).
    virtual void GameTitleChanged() {}
    // Hosting has begun and everything it says is said: the lock starts blinking.
    virtual void HostingBegun() {}
    // A listing came back: the games on offer changed.
    virtual void GamesChanged() {}
    // The server address the player typed was refused: nothing is open; ask again.
    virtual void ProviderRefused() {}
    // Something the player must read and acknowledge (a join or a host that failed).
    virtual void Tell(const std::string& message) { (void)message; }
    // Back to browsing after a KICK or a CLOSE; the lobby fetches the games again itself.
    virtual void SessionEnded(SessionEnd how) { (void)how; }
    // The game starts: the network game description is filled and the network shut down.
    virtual void GameStarting(const std::string& optionString, const NetGameInfoBytes& info) = 0;
};

// What this installation knows of a mission named by a session.
struct MissionFacts {
    std::filesystem::path database;  // the game database file
    std::string title;               // the mission's name in the installation's language
};
// Nothing when the mission is not installed here.
using MissionLookup = std::function<std::optional<MissionFacts>(std::string_view missionFile)>;

// A name as a record holds it: the text before its first zero character.
std::string CutAtZero(const std::string& text);

// A file name without folders, drive, ".." or control characters.
bool IsPlainFileName(std::string_view name);

// Why hosting failed; the player reads it in a message box.
struct HostFailure {
    enum class Reason { DatabaseMissing, DatabaseDamaged, SessionRefused, PlayerRefused };
    Reason reason = Reason::SessionRefused;
    std::string detail;  // for a damaged database: what the reader refused, with its line
    bool operator==(const HostFailure&) const = default;
};

// The player's own choices as the settings keep them, brought into the lobby on entry.
struct OwnChoices {
    std::string name;
    int colour = 0;
    int nation = 0;
    int plane = 0;
};

class Lobby {
public:
    enum class JoinResult {
        Joined,
        Joining,      // the host has not answered yet: the outcome follows through the view
        NotJoinable,  // no such game, or it names no mission: nothing to say
        CannotJoin,   // the mission or its database is not here, or the database is bad (text 410)
        JoinFailed,   // the session refused or did not answer (text 399)
    };

    // A lobby whose session calls run at once on the caller's thread (tests, tools).
    Lobby(Network& network, GameDatabase& database, LobbyView& view, int language);
    // A lobby whose session calls run on `worker`.
    Lobby(NetworkWorker& worker, GameDatabase& database, LobbyView& view, int language);

    LobbyState state;
    ChatPanel chat;

    void AddChatLine(std::string_view text, Rgb colour);
    void ClearChat() { chat.Clear(); }

    // Entering the lobby: browsing nothing yet, with the player's own choices.
    void EnterLobby(const OwnChoices& own);
    // The connection providers the library offers: the local network, then the favourite servers.
    std::vector<Provider> ListProviders() { return worker_.Providers(); }
    // Opens a provider in place of the one open before; `server` for a favourite server, whose
    // silence or unknown name the chat reports.
    void OpenProvider(std::span<const std::uint8_t, kProviderIdSize> provider, bool server = false);
    // Keeps an address the player typed as the first favourite server, opens it and lists its
    // games; an address the library refuses gets a chat line that says why, and the view is
    // asked for another provider.
    void OpenServerAddress(std::string typed);
    // Shuts the network down: no provider is open any more.
    void CloseNetwork();
    // Fetches the games on offer (browsing only); "Looking for games..." shows meanwhile, and
    // `lineAfter` follows the count of games found.
    void RefreshGames(std::string lineAfter = {});
    const std::vector<ListedGame>& games() const { return games_; }
    // How many sessions the last listing found, those not offered to join included: the last
    // index of the game names, whose last entry is an empty one. The list scrolls that far.
    std::size_t SessionsFound() const { return sessionsListed_; }
    // The indices into the session list of the sessions offered, in list order.
    std::vector<std::size_t> ListedSessions() const;

    // Joins the game at `listPosition` of games(). The outcome of a join that had to wait is
    // told through the view (PhaseChanged, and Tell for a failure).
    JoinResult JoinGame(std::size_t listPosition, const MissionLookup& lookup);
    // Gives up a join in progress: back to browsing; a late answer is dropped.
    void CancelJoin();
    // Drops every answer still awaited (the lobby is left for the main menu).
    void StopWaiting();
    // Hosts a game of `missionFile`. A failure found before anything was sent to the network comes
    // back at once; one of the session comes through the view (Tell).
    std::optional<HostFailure> HostGame(std::string_view missionFile, const MissionFacts& mission);
    // Leaves the game, or gives up a join in progress; back to browsing. The host always says
    // CLOSE; a member says LEFTSESSION when it leaves with the leave button, not when it goes back
    // to the main menu.
    enum class Goodbye { Said, Unsaid };
    void LeaveGame(Goodbye goodbye = Goodbye::Said);
    // The host closes the session to new players; `beforeLine` (the screen's pictures) runs once
    // it is closed, before the chat says so.
    void Lock(const std::function<void()>& beforeLine = {});
    // The host's value click: the next value of option i, sent to all. False when nothing changed.
    bool CycleOptionValue(std::size_t i);
    // The host's click on nation `nation` of the nation-set option i: that nation joins or leaves
    // the set when the database has such a set. False when nothing changed.
    bool ToggleNationInSet(std::size_t i, int nation);
    // The host starts the game for everybody.
    void StartGame();

    // The player's own choices.
    void NextColour();
    // `afterFlag` (the screen's click) runs once the flag shows the new nation, before it is kept
    // and sent.
    void NextNation(const std::function<void()>& afterFlag = {});
    // Chooses aircraft `plane` (one the database allows).
    void ChooseAircraft(int plane);
    // Takes the name the player typed; an empty one keeps the name in force.
    void SetPlayerName(std::string_view typed);
    // The aircraft the player may choose, in order.
    std::vector<int> AllowedAircraft() const;

    // The player-list refresh of every second, inside a session only.
    void RefreshLobbyPlayers();
    // Tells the host what changed about its router; true when a line was added.
    bool TellRouterNotice(std::int32_t notice);
    // Empties the rows' names and colours; identifiers and nations stay. Choices heard from
    // players not yet listed are forgotten.
    void ClearPlayerRows();

    // Adds the line to the chat, then `beforeSending` (the screen's click), then sends it.
    void SendChat(std::string_view line, const std::function<void()>& beforeSending = {});
    void SendColour();
    void SendNation();
    void SendPlane(std::size_t bodySize = 6);
    // The host removes player `id` from the game.
    void Kick(std::int32_t id);
    void SendUpdateState(std::string_view name);

    // The 250 ms tick: reads one message and acts on it, inside a session only.
    void HandleNextMessage();
    // Acts on one lobby message from `sender`, given the session's host as the session knows it.
    void HandleMessage(const MessageBuffer& message, std::int32_t sender, std::int32_t sessionHost);

    // The host as the network game description names it (-1 on the host itself).
    std::int32_t HostId() const { return hostId_; }
    // Browsing, or waiting for a listing, which any step of the player's overtakes: hosting,
    // another provider, another listing.
    bool OutsideGame() const;
    // True while a wait on the network is under way (a listing, a join, a game being created).
    bool Waiting() const;

    // How long the host keeps the seat of a member whose connection was lost, and how long such a
    // member tries to get back in.
    static constexpr std::uint64_t kSeatKeptMs = 60'000;
    // The pause between two attempts to get back in.
    static constexpr std::uint64_t kReconnectPauseMs = 2'000;
    // How long the host's start waits for every member to acknowledge its START.
    static constexpr std::uint64_t kStartDeliveryMs = 5'000;
    // The clock the kept seats and the reconnection follow (the system's unless a test sets one).
    void SetClock(const Clock& clock) { clock_ = &clock; }
    // On the host: the players whose seats are kept while they are away.
    int AwayCount() const;
    // The question the host answers before locking or starting while seats are away; empty when
    // no seat is away.
    std::string AwayQuestion();

    // Puts the lobby straight into a phase, with the derived fields that go with it: the one place
    // that changes the phase. Tests and the fuzz harness start from a phase this way.
    void SetPhase(LobbyPhase phase);

private:
    bool FromHost(std::int32_t sender, std::int32_t sessionHost) const;
    LobbyPlayer* OwnRow();
    void SendOwnChoices();
    void SetOwnNation(int nation);
    // Makes the lowest allowed aircraft current when the current one is not allowed.
    void KeepAllowedAircraft();
    // Messages and player lists asked for in the session before are not waited for any more.
    void NewSession();
    // Back to browsing from inside a session: rows emptied, no game title.
    void EndSession();
    std::string Describe(const HostFailure& failure);
    void FinishJoin(std::uint64_t serial, const MissionFacts& facts, const std::string& mission, bool joined);
    void FinishHost(std::uint64_t serial, std::optional<HostFailure> failure, std::int32_t localId);
    // What the lobby sends: every send is work for the network worker.
    // Leaves the session the network is in (work for the worker, like every send).
    void LeaveSession();
    void SendText(LobbyMessage kind, std::string text);
    void SendBytes(LobbyMessage kind, std::vector<std::uint8_t> body);
    // Starts the game as the host's START or its own click says; `sendStart` on the host. Once
    // begun, nothing the player does stops it: it ends in the launch, or, when the START could
    // not be sent at all, back in the locked game.
    void BeginGame(bool sendStart);
    struct StartSteps {
        bool shutDown = false;  // false: the START could not be sent, and the network stays
        NetGameInfoBytes info{};
        std::vector<std::int32_t> missed;  // members that did not acknowledge the START in time
    };
    void FinishStart(const StartSteps& steps);

    void OnKick(const MessageBuffer& message);
    void OnClose();
    void OnPingHost(std::int32_t sender);
    void OnChatHistory(const MessageBuffer& message);
    void KeepInHistory(int colour, std::string line);
    void OnConfigChange();
    void OnUpdateState(const MessageBuffer& message);
    void OnColourChange(const MessageBuffer& message, std::int32_t sender);
    void OnTextMessage(const MessageBuffer& message);
    void OnHostId(const MessageBuffer& message);
    void OnRequestHostId();
    void OnNationChange(const MessageBuffer& message, std::int32_t sender);
    void OnLeftSession(const MessageBuffer& message);
    void OnJoinedSession(const MessageBuffer& message);
    void OnPlaneChange(const MessageBuffer& message, std::int32_t sender);
    void OnPlaneExcludeState(const MessageBuffer& message);
    void OnConnectionLost();
    void OnJoinRefused(const MessageBuffer& message);
    void OnPlayerLost(const MessageBuffer& message);
    void OnMemberTooSlow(const MessageBuffer& message);
    // The host's rows from a player listing: the listed players, then the seats kept for players
    // away; a returning player is greeted, a seat kept too long goes.
    std::vector<LobbyPlayer> HostRows(std::vector<LobbyPlayer> listed);
    // Drops the seats kept for players away (the game is locked or starts without them).
    void ForgetAwaySeats();
    // One attempt of a member to get back into the game it lost (on the player-list tick).
    void TryReconnect();
    void FinishReconnect(std::uint64_t serial, bool ok, std::int32_t localId, std::int32_t hostId);
    // Sends what a player says on entering a game: the first messages to the host and its choices.
    void Introduce();
    // The row of `id`, or nothing while the list does not show it yet.
    LobbyPlayer* Row(std::int32_t id);

    std::unique_ptr<InlineWorker> inline_;  // set when the lobby runs its calls itself
    NetworkWorker& worker_;
    GameDatabase& database_;
    LobbyView& view_;
    int language_;
    std::vector<ListedGame> games_;
    std::size_t sessionsListed_ = 0;
    JoinResult lastJoin_ = JoinResult::NotJoinable;
    std::int32_t hostId_ = 0;
    bool serverOpen_ = false;       // the open provider is a favourite server
    bool publicAnnounced_ = false;  // the address players outside type was told
    std::int32_t routerNotice_ = 0;  // the last KORSUPPORT_ROUTER_* told while hosting
    // Serials of the waits: an answer whose serial is no longer current is dropped. The session
    // serial changes whenever a session is left, so that a message read for an old session is
    // not acted on in the next.
    std::uint64_t waitSerial_ = 0;
    std::uint64_t sessionSerial_ = 0;
    bool receiving_ = false;
    bool listingPlayers_ = false;
    // Set when the join in progress is given up, for the worker to see before it starts it.
    std::shared_ptr<std::atomic<bool>> joinGivenUp_;
    // The latest colour and nation heard from players the list does not show yet: a joining
    // member hears the host's choices before its first refresh lists the host. The next refresh
    // applies them to the rows it lists and forgets the rest, so this holds at most one entry per
    // sender heard within a second.
    struct UnlistedChoices {
        std::optional<Rgb> colour;
        std::optional<std::int16_t> nation;
    };
    std::map<std::int32_t, UnlistedChoices> unlisted_;
    // The last chat lines of this game, for a player who joins later (the host sends them).
    struct HistoryLine {
        int colour = 0;
        std::string text;
    };
    std::deque<HistoryLine> history_;
    // The chat's count of lines added when the welcome began: history lines go above it.
    std::uint64_t welcomeMark_ = 0;
    // The most messages one tick reads: a whole history and its end, and one more.
    static constexpr std::size_t kHistoryReadLimit = ChatPanel::kLineCount + 2;
    // A member that got back in after losing its connection reads no history again.
    bool historyWanted_ = false;

    SystemClock systemClock_;
    const Clock* clock_ = &systemClock_;
    // On the host: when each member whose connection was lost was lost, and each player's last
    // row of this game (the seat a lost member comes back to).
    std::map<std::int32_t, std::uint64_t> lostAt_;
    std::map<std::int32_t, LobbyPlayer> lastRows_;
    // On a member: the session it is in (its place in the session list), and while it tries to
    // get back in, until when it tries and when it tries next.
    std::size_t joinedSession_ = 0;
    std::uint64_t reconnectUntil_ = 0, nextAttemptAt_ = 0;
    bool attempting_ = false;
};

}  // namespace altavex
