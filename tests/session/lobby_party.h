// Lobbies in one process, each on a session engine of its own, meeting over loopback.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <thread>

#include "net/lobby.h"
#include "net/recording_view.h"
#include "engine_calls.h"
#include "recording_calls.h"
#include "support/net/session_engine.h"

namespace altavex::testing {

inline constexpr std::uint16_t kDiscoveryPort = 27650;

// Every test network is loopback only: the local network is 127.0.0.0/8.
inline NetworkSettings LoopbackSettings() {
    NetworkSettings settings;
    settings.discoveryPort = kDiscoveryPort;
    settings.gamePort = 0;
    settings.broadcast = "127.255.255.255";
    settings.listWaitMs = 300;
    return settings;
}

inline constexpr const char* kDuelDatabase =
    "AIRCRAFTLIST,0,2,5,END\n"
    "ENGLISHWELCOME,\"Welcome to the duel\",END\n"
    "CUSTOM,TEAMS,\"Teams\",FLAGCOMBO\nCYCLE\nUKGE UKUS GEIT\nFREEZE\nEND\n"
    "CUSTOM,FLAK,\"Flak\",BOOL\nCYCLE\nOFF ON\nEND\n";

struct LobbyParty {
    explicit LobbyParty(std::string name, NetworkSettings settings = LoopbackSettings()) : engine(settings) {
        lobby.state.playerName = std::move(name);
        lobby.OpenProvider(network.ListProviders().at(0).id);
    }

    SessionEngine engine;
    EngineCalls engineCalls{engine};
    RecordingCalls calls{engineCalls};
    Network network{calls};
    GameDatabase database;
    RecordingView view;
    Lobby lobby{network, database, view, 1};
};

// Ticks every lobby (one message each, and its player list) until done() or five seconds.
template <class Done>
bool PumpUntil(std::initializer_list<LobbyParty*> parties, Done done,
               std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        for (LobbyParty* party : parties) {
            party->lobby.HandleNextMessage();
            party->lobby.RefreshLobbyPlayers();
        }
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

inline std::size_t NamedRows(const Lobby& lobby) {
    std::size_t count = 0;
    for (const LobbyPlayer& row : lobby.state.players)
        if (!row.name.empty()) ++count;
    return count;
}

}  // namespace altavex::testing
