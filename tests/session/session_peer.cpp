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
//   PLAYERS n               the player list has n players now
//   ENDED kicked|closed     back to browsing
// and takes commands on standard input: "kick ID", "chat TEXT", "quit".
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "net/library_sessions.h"
#include "net/lobby.h"
#include "recording_calls.h"

namespace {

using namespace altavex;

class PrintingView final : public LobbyView {
public:
    explicit PrintingView(const Lobby*& lobby) : lobby_(lobby) {}

    std::string Text(int number) override { return "T" + std::to_string(number); }
    void WriteNetworkSetting(std::string_view, int) override {}
    void ChatLineAdded(std::string_view, Rgb) override {}
    void PlayersChanged() override {
        std::size_t named = 0;
        for (const LobbyPlayer& row : lobby_->state.players)
            if (!row.name.empty()) ++named;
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

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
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

    std::string pending;
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 20) > 0) {
            char chunk[256];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) break;
            pending.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                const std::string command = pending.substr(0, end);
                if (command == "quit") return 0;
                if (command.rfind("kick ", 0) == 0) lobby.Kick(std::stoi(command.substr(5)));
                if (command.rfind("chat ", 0) == 0) lobby.SendChat(command.substr(5));
            }
        }
        lobby.HandleNextMessage();
        lobby.RefreshLobbyPlayers();
    }
    network.ShutdownNetwork();
    return 0;
}
