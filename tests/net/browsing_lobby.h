// A lobby model browsing the local network, with the fake library's answers handed out when the
// test runs the worker: one game listed, Ann's duel, whose game file the test folder holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "fake_sessions.h"
#include "lobby_bytes.h"
#include "manual_worker.h"
#include "net/lobby.h"
#include "recording_view.h"
#include "temp_dir.h"

namespace altavex::testing {

inline constexpr std::int32_t kHost = 1001, kMe = 1002, kOther = 1003;

class BrowsingLobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.host = kHost;
        dir.Write("duel.gdb", "ENGLISHWELCOME,\"Welcome, pilots\",END\n");
        lobby.EnterLobby({"Me", 3, 1, 0});
        lobby.OpenProvider(network.ListProviders().at(0).id);
        calls.sessions = {SessionRecord("Ann's game - Duel", "duel.msn")};
        lobby.RefreshGames();
        worker.RunAll();
    }

    TempDir dir;
    FakeSessions calls;
    Network network{calls};
    ManualWorker worker{network};
    GameDatabase database;
    RecordingView view;
    Lobby lobby{worker, database, view, 1};
};

}  // namespace altavex::testing
