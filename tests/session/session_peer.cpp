// A lobby of its own process on the shared support library, for the tests that need two
// programs meeting on loopback and a peer that can be killed.
//
//   session_peer host|join NAME DATABASE [MISSION]
//
// Hosts MISSION (duel.msn unless named), or joins the first game the local network offers on
// that mission, and then ticks its lobby every 20 ms. It says on standard output what happens,
// one line each:
//   HOSTING id | HOST FAILED | JOINED id | JOIN FAILED
//   RECV kind sender        a lobby message read
//   PLAYERS n               the player list has n players now (not counting those away)
//   ENDED kicked|closed     back to browsing
//   CHAT text               a line the lobby added to its chat
//   START options           the game starts
// and takes commands on standard input: "kick ID", "chat TEXT", "lock", "start", "quit".
//
//   session_peer seat-host|seat-join NAME
//
// Makes the library's session calls itself, without a lobby: hosts a session, or joins the first
// one the local network offers, and then reads its messages every 20 ms. It says:
//   HOSTING id | JOINED id | JOIN FAILED problem    (problem: KORSUPPORT_PROBLEM_* value)
//   MSG b0 b1 sender TEXT   a message read: its first two bytes, then the rest as text (the
//                           identifier in a PLAYER LOST (0, 19) as a number)
//   PLAYERS n id...         the host's player list changed
//   BANNED result | LEFT
// and takes "ban ID" (host), "rejoin" (joins and creates its player again), "leave" (DPClose),
// "quit".
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "net/library_sessions.h"
#include "net/lobby.h"
#include "recording_calls.h"
#include "support/korsupport.h"
#include "support/records/byte_codec.h"

namespace {

using namespace altavex;

class PrintingView final : public LobbyView {
public:
    explicit PrintingView(const Lobby*& lobby) : lobby_(lobby) {}

    std::string Text(int number) override { return "T" + std::to_string(number); }
    void WriteNetworkSetting(std::string_view, int) override {}
    void ChatLineAdded(std::string_view text, Rgb) override {
        std::printf("CHAT %.*s\n", static_cast<int>(text.size()), text.data());
    }
    void PlayersChanged() override {
        std::size_t named = 0;
        for (const LobbyPlayer& row : lobby_->state.players)
            if (!row.name.empty() && !row.away) ++named;
        if (named != shown_) std::printf("PLAYERS %zu\n", named);
        shown_ = named;
    }
    void OptionsChanged() override {}
    void OwnNationChanged() override {}
    void OwnAircraftChanged() override {}
    void SessionEnded(SessionEnd how) override {
        std::printf("ENDED %s\n", how == SessionEnd::Kicked ? "kicked" : "closed");
    }
    void GameStarting(const std::string& options, const NetGameInfoBytes&) override {
        std::printf("START %s\n", options.c_str());
    }

private:
    const Lobby*& lobby_;
    std::size_t shown_ = 0;
};

// Hands each whole line of standard input to `command` until it says to stop or input ends;
// `tick` runs between, every 20 ms.
template <class Command, class Tick>
void ReadCommands(Command command, Tick tick) {
    std::string pending;
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 20) > 0) {
            char chunk[256];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) return;
            pending.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                if (!command(pending.substr(0, end))) return;
        }
        tick();
    }
}

// Joins the first session the local network offers and creates the player; says how it went.
void JoinFirstSession(LibrarySessions& library, const std::string& name) {
    std::vector<std::uint8_t> sessions(kSessionListCapacity * kSessionInfoSize);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (library.ListSessions(sessions) == 0 && std::chrono::steady_clock::now() < deadline) {
    }
    NetGameInfoBytes info{};
    const auto session = std::span(sessions).first<kSessionInfoSize>();
    if (library.JoinSession(session, FieldBytes(session, kSessionName).first<64>()) == 0 ||
        library.CreatePlayer(name, info) == 0) {
        std::printf("JOIN FAILED %d\n", library.LastProblem());
        return;
    }
    std::printf("JOINED %d\n", GetInt32(info, kNetGameLocalId.offset));
}

int RunSeats(const std::string& role, const std::string& name) {
    LibrarySessions library;
    std::array<std::uint8_t, kProviderInfoSize> provider{};
    if (library.GetProvider(0, provider) == 0 ||
        library.Initialise(FieldBytes(std::span<const std::uint8_t>(provider), kProviderId).first<kProviderIdSize>()) == 0)
        return 1;
    if (role == "seat-host") {
        NetGameInfoBytes info{};
        if (library.CreateSession("duel.msn", name, info) == 0 || library.CreatePlayer(name, info) == 0) {
            std::printf("HOST FAILED\n");
            return 1;
        }
        std::printf("HOSTING %d\n", GetInt32(info, kNetGameLocalId.offset));
    } else {
        JoinFirstSession(library, name);
    }
    std::string shown;
    const auto command = [&](const std::string& line) {
        if (line == "quit") return false;
        if (line.rfind("ban ", 0) == 0) std::printf("BANNED %d\n", library.BanPlayer(std::stoi(line.substr(4))));
        if (line == "rejoin") JoinFirstSession(library, name);
        if (line == "leave") {
            library.Close();
            std::printf("LEFT\n");
        }
        return true;
    };
    const auto tick = [&] {
        std::array<std::uint8_t, 263> message{};
        std::int32_t sender = 0, size = static_cast<std::int32_t>(message.size());
        while (library.Receive(sender, message, size) == 0) {
            std::string text(message.begin() + std::min(size, 2), message.begin() + size);
            if (size == 6 && message[0] == 0 && message[1] == 19) text = std::to_string(GetInt32(message, 2));
            std::printf("MSG %d %d %d %s\n", message[0], size > 1 ? message[1] : -1, sender, text.c_str());
            size = static_cast<std::int32_t>(message.size());
        }
        std::vector<std::uint8_t> players(kPlayerListCapacity * kPlayerInfoSize);
        const std::int32_t count = library.GetPlayers(players);
        std::string list = "PLAYERS " + std::to_string(count);
        for (std::int32_t i = 0; i < count; ++i)
            list += " " + std::to_string(GetInt32(players, static_cast<std::size_t>(i) * kPlayerInfoSize + kPlayerId.offset));
        if (role == "seat-host" && list != shown) std::printf("%s\n", list.c_str());
        shown = list;
    };
    ReadCommands(command, tick);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 3 && std::string(argv[1]).rfind("seat-", 0) == 0) return RunSeats(argv[1], argv[2]);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: session_peer host|join NAME DATABASE [MISSION]\n");
        return 2;
    }
    const std::string role = argv[1];
    const MissionFacts duel{argv[3], "Duel"};
    const std::string mission = argc == 5 ? argv[4] : "duel.msn";

    LibrarySessions library;
    testing::RecordingCalls calls(library);
    calls.onReceived = [](int kind, std::int32_t sender) { std::printf("RECV %d %d\n", kind, sender); };
    Network network(calls);
    GameDatabase database;
    const Lobby* shown = nullptr;
    PrintingView view(shown);
    Lobby lobby(network, database, view, 1);
    shown = &lobby;
    lobby.state.playerName = argv[2];
    lobby.OpenProvider(network.ListProviders().at(0).id);

    if (role == "host") {
        if (lobby.HostGame(mission, duel)) {
            std::printf("HOST FAILED\n");
            return 1;
        }
        std::printf("HOSTING %d\n", lobby.state.networklocalid);
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            lobby.RefreshGames();
        } while (lobby.ListedSessions().empty() && std::chrono::steady_clock::now() < deadline);
        const auto lookup = [&](std::string_view name) -> std::optional<MissionFacts> {
            if (name != mission) return std::nullopt;
            return duel;
        };
        if (lobby.JoinGame(0, lookup) != Lobby::JoinResult::Joined) {
            std::printf("JOIN FAILED\n");
            return 1;
        }
        std::printf("JOINED %d\n", lobby.state.networklocalid);
    }

    bool quit = false;
    ReadCommands(
        [&](const std::string& command) {
            if (command == "quit") return !(quit = true);
            if (command.rfind("kick ", 0) == 0) lobby.Kick(std::stoi(command.substr(5)));
            if (command.rfind("chat ", 0) == 0) lobby.SendChat(command.substr(5));
            if (command == "lock") lobby.Lock();
            if (command == "start") lobby.StartGame();
            return true;
        },
        [&] {
            lobby.HandleNextMessage();
            lobby.RefreshLobbyPlayers();
        });
    if (quit) return 0;
    network.ShutdownNetwork();
    return 0;
}
