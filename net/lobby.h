// The lobby's state and everything it does that is not drawing: the chat lines, the player
// rows with their colours and nations, joining, hosting and leaving, and the dispatcher that
// reads one message per tick and acts on it. The lobby screen draws this state and is told what
// changed through LobbyView.
//
// Whom a message comes from is the session's word, never the message's: kinds only the host
// sends are obeyed only when the host sent them, a colour, nation or aircraft message changes
// only its sender's row, and an index outside its range is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/game_database.h"
#include "net/lobby_messages.h"
#include "net/network.h"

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
    void Clear() { lines_ = {}; }
    const std::array<Line, kLineCount>& lines() const { return lines_; }

private:
    std::array<Line, kLineCount> lines_{};
};

struct LobbyPlayer {
    std::string name;  // as the player list gives it; cut at the first zero character to show it
    std::int32_t id = 0;
    Rgb colour = kNewPlayerColour;
    std::int16_t nation = 0;
};

struct LobbyState {
    std::int16_t mode = 0;     // 0 browsing, 1 inside a session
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
    // Writes a key of section "network" of the settings file in the number form.
    virtual void WriteNetworkSetting(std::string_view key, int value) = 0;
    // A line was added to the chat (it may fill several of its lines).
    virtual void ChatLineAdded(std::string_view text, Rgb colour) = 0;
    virtual void PlayersChanged() = 0;
    virtual void OptionsChanged() = 0;
    virtual void OwnNationChanged() = 0;
    virtual void OwnAircraftChanged() = 0;
    // Back to browsing after a KICK or a CLOSE: clear the lists, fetch the games again.
    virtual void SessionEnded(SessionEnd how) = 0;
    // The game starts: the network game description is filled and the network shut down.
    virtual void GameStarting(const std::string& optionString) = 0;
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

class Lobby {
public:
    enum class JoinResult {
        Joined,
        NotJoinable,  // no such game, or it names no mission: nothing to say
        CannotJoin,   // the mission or its database is not here, or the database is bad (text 410)
        JoinFailed,   // the session refused or did not answer (text 399)
    };

    Lobby(Network& network, GameDatabase& database, LobbyView& view, int language)
        : network_(network), database_(database), view_(view), language_(language) {}

    LobbyState state;
    ChatPanel chat;

    void AddChatLine(std::string_view text, Rgb colour);

    // Opens a provider in place of the one open before.
    void OpenProvider(std::span<const std::uint8_t, kProviderIdSize> provider);
    // The indices into the session list of the sessions offered, in list order.
    std::vector<std::size_t> ListedSessions() const;

    JoinResult JoinGame(std::size_t listPosition, const MissionLookup& lookup);
    void HostGame(std::string_view missionFile, const MissionFacts& mission);
    void LeaveGame();
    // The host closes the session to new players.
    void Lock();
    // The host's value click: the next value of option i, sent to all. False when nothing changed.
    bool CycleOptionValue(std::size_t i);
    // The host starts the game for everybody.
    void StartGame();

    // The player-list refresh of every second.
    void RefreshLobbyPlayers();
    // Empties the rows' names and colours; identifiers and nations stay. Choices heard from
    // players not yet listed are forgotten.
    void ClearPlayerRows();

    void SendChat(std::string_view line);
    void SendColour();
    void SendNation();
    void SendPlane(std::size_t bodySize = 6);
    void SendKick(std::int32_t id);
    void SendUpdateState(std::string_view name);

    // The 250 ms tick: reads one message and acts on it, inside a session only.
    void HandleNextMessage();

private:
    bool FromHost(std::int32_t sender);
    LobbyPlayer* OwnRow();
    void SendOwnChoices();
    void SetOwnNation(int nation);
    // Makes the lowest allowed aircraft current when the current one is not allowed.
    void KeepAllowedAircraft();

    void OnKick();
    void OnStart();
    void OnClose();
    void OnPingHost();
    void OnConfigChange();
    void OnUpdateState();
    void OnColourChange(std::int32_t sender);
    void OnTextMessage();
    void OnHostId();
    void OnRequestHostId();
    void OnNationChange(std::int32_t sender);
    void OnLeftSession();
    void OnJoinedSession();
    void OnPlaneChange(std::int32_t sender);
    void OnPlaneExcludeState();
    // The row of `id`, or nothing while the list does not show it yet.
    LobbyPlayer* Row(std::int32_t id);

    Network& network_;
    GameDatabase& database_;
    LobbyView& view_;
    int language_;
    // The latest colour and nation heard from players the list does not show yet: a joining
    // member hears the host's choices before its first refresh lists the host. The next refresh
    // applies them to the rows it lists and forgets the rest, so this holds at most one entry per
    // sender heard within a second.
    struct UnlistedChoices {
        std::optional<Rgb> colour;
        std::optional<std::int16_t> nation;
    };
    std::map<std::int32_t, UnlistedChoices> unlisted_;
};

}  // namespace altavex
