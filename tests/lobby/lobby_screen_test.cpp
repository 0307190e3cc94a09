// The lobby screen with the real session layer: a whole front end meets a lobby of its own
// process (a session engine of its own) over loopback, from the main menu's multiplayer button to
// the launch record the game is handed. CTest runs this program in a network namespace in which
// only loopback exists.
#include "lobby_party.h"
#include "lobby_screen_fixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace altavex::testing {
namespace {

// The multiplayer mission of the default installation, as a lobby of this test looks it up.
constexpr const char* kMission = "channel_duel.msn";
constexpr int kTimeOfDayRow = 2;

class LobbyScreenTest : public LobbyScreenFixture {
protected:
    void SetUp() override {
        // The front end's support library looks for games where the test's lobby does.
        installation.SetIni("support.ini", "network", "discoveryport", std::to_string(kDiscoveryPort));
        installation.SetIni("support.ini", "network", "broadcast", "127.255.255.255");
        installation.SetIni("support.ini", "network", "listwait", "300");
        installation.SetIni("frontkor.ini", "network", "name", "Ann");
        installation.SetIni("frontkor.ini", "network", "colour", " 2");
        LaunchTest::SetUp();
    }

    // Runs `next` once `done` holds, letting the front end's clock and the test's lobby run
    // meanwhile; fails after about ten seconds of either.
    void Await(std::function<bool()> done, std::function<void()> next, int budget = 2000) {
        Then([this, done, next, budget] {
            party.lobby.HandleNextMessage();
            party.lobby.RefreshLobbyPlayers();
            if (done()) return next();
            if (budget == 0) {
                ADD_FAILURE() << "the lobbies did not get there: rows '" << lobby().PlayerRowText(0) << "', '"
                              << lobby().PlayerRowText(1) << "', chat '" << lobby().ChatText(6) << "', mode "
                              << lobby().lobby().state.mode;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            input.Advance(50);
            Await(done, next, budget - 1);
        });
    }

    bool PlayerRowsShow(const std::string& a, const std::string& b) {
        return lobby().PlayerRowText(0) + "|" + lobby().PlayerRowText(1) == a + "|" + b;
    }
    std::optional<MissionFacts> Lookup(std::string_view mission) {
        if (mission != kMission) return std::nullopt;
        return MissionFacts{installation.dir() / "res" / "channel_duel.gdb", "Channel Duel"};
    }

    void ChangeTimeOfDayLockAndStart() {
        const auto [x, y] = Centre(L::ValueRow(kTimeOfDayRow));
        MoveTo(x, y);
        ClickAt(x, y);
        input.Advance(600);
        Then([this] {
            EXPECT_EQ(lobby().ValueText(kTimeOfDayRow), "NOON");
            Await([this] { return party.database.optionTable.at(kTimeOfDayRow).current == 1; },
                  [this] {
                      ClickLobbyButton(L::kLock);
                      Then([this] {
                          EXPECT_FALSE(lobby().lobby().state.unlocked);
                          EXPECT_FALSE(lobby().FlashRunning());
                          EXPECT_TRUE(lobby().LockShowsOpen());
                          EXPECT_TRUE(lobby().Lights(L::kStart));
                          EXPECT_FALSE(lobby().Lights(L::kLock));
                          ClickLobbyButton(L::kStart);
                          // The start goes out on the network worker; the launch ends the program.
                          Await([] { return false; }, [] {});
                      });
                  });
        });
    }

    LobbyParty party{"Bob"};
};

TEST_F(LobbyScreenTest, HostingFromTheMainMenuToTheLaunchRecord) {
    OpenLobby();
    // The games are fetched on the lobby's network worker; the welcome line follows them.
    Await([this] { return lobby().ChatText(6) == frontEnd->run().texts[398]; }, [this] {
        EXPECT_TRUE(lobby().ShownOnScreen());
        EXPECT_EQ(lobby().lobby().state.mode, 0);
        EXPECT_EQ(lobby().ChatText(6), frontEnd->run().texts[398]);
        EXPECT_TRUE(lobby().Lights(L::kHost));
        EXPECT_FALSE(lobby().Lights(L::kLock));
        ClickLobbyButton(L::kHost);
        Then([this] { ChooseRequesterRow(0); });
        Await([this] { return lobby().lobby().state.phase == LobbyPhase::HostOpen; }, [this] {
            const LobbyState& s = lobby().lobby().state;
            EXPECT_EQ(s.mode, 1);
            EXPECT_EQ(s.host, -1);
            EXPECT_TRUE(lobby().FlashRunning());
            EXPECT_TRUE(lobby().Lights(L::kLock));
            EXPECT_FALSE(lobby().Lights(L::kStart));
            EXPECT_FALSE(lobby().Lights(L::kHost));
            EXPECT_EQ(lobby().ConfigText(kTimeOfDayRow), "Time of day");
            EXPECT_EQ(lobby().ValueText(kTimeOfDayRow), "DAWN");

            party.lobby.RefreshGames();
            ASSERT_EQ(party.lobby.ListedSessions().size(), 1u);
            EXPECT_EQ(party.lobby.games().at(0).name,
                      "Ann's game - " + lobby().GameTitle());
            ASSERT_EQ(party.lobby.JoinGame(0, [this](std::string_view m) { return Lookup(m); }),
                      Lobby::JoinResult::Joined);
        });
        Await([this] { return PlayerRowsShow("Ann *", "Bob") && ChatHas("Bob has joined the game."); },
              [this] {
                  // Bob's own colour arrived with his joining: cyan stays his.
                  party.lobby.state.colour = 1;
                  party.lobby.SendColour();
                  Await(
                      [this] {
                          return lobby().PlayerRowColour(1) == Colour{0, 255, 255};
                      },
                      [this] { ChangeTimeOfDayLockAndStart(); });
              });
    });
    EXPECT_EQ(Drive(), 0);
    PumpUntil({&party}, [this] { return party.view.optionString.has_value(); });
    const LaunchBytes record = Launched();
    ASSERT_EQ(record.bytes.size(), 5544u);
    EXPECT_EQ(record.Int(804), 1);      // network game
    EXPECT_EQ(record.Int(4108), 3);     // game mode
    EXPECT_EQ(record.Int(812 + 8), 2);  // player count
    EXPECT_EQ(record.Text(812 + 80, 17), std::string(kMission) + '\0');
    ASSERT_TRUE(party.view.optionString.has_value()) << "the member did not start";
    EXPECT_EQ(record.Text(4120, party.view.optionString->size()), *party.view.optionString);
}

TEST_F(LobbyScreenTest, JoiningAGameOfTheListChattingAndStartingOnTheHostsWord) {
    party.lobby.state.colour = 6;
    party.lobby.HostGame(kMission, *Lookup(kMission));
    OpenLobby();
    Await([this] { return !lobby().ConfigText(0).empty(); }, [this] {
        EXPECT_EQ(lobby().ConfigText(0), "Bob's game - Channel Duel");
        EXPECT_EQ(lobby().ConfigText(1), "");
        EXPECT_EQ(lobby().ChatText(5), frontEnd->run().texts[395] + "1" + frontEnd->run().texts[396]);
        const auto [x, y] = Centre(L::ConfigRow(0));
        ClickAt(x, y);
        ClickAt(x, y);
    });
    Await([this] { return PlayerRowsShow("Bob (HOST)", "Ann *"); },
          [this] {
              const LobbyState& s = lobby().lobby().state;
              EXPECT_EQ(s.mode, 1);
              EXPECT_EQ(s.host, 0);
              EXPECT_EQ(lobby().GameTitle(), "Channel Duel");
              EXPECT_FALSE(lobby().Lights(L::kLock));
              EXPECT_FALSE(lobby().Lights(L::kHost));
              EXPECT_TRUE(lobby().Lights(L::kLeave));
              EXPECT_EQ(lobby().PlayerRowColour(1), (Colour{0, 255, 0}));  // Ann's own green
              party.lobby.SendChat("hello");
              ASSERT_TRUE(party.lobby.CycleOptionValue(kTimeOfDayRow));
          });
    // The host's yellow comes with its answer to the joining, often before the list has its row,
    // and is said only once.
    Await(
        [this] {
            return lobby().ChatText(6).find("hello") != std::string::npos &&
                   lobby().ValueText(kTimeOfDayRow) == "NOON" && lobby().PlayerRowColour(0) == Colour{255, 255, 0};
        },
        [this] {
            EXPECT_EQ(lobby().ChatColour(6), (Colour{255, 255, 0}));
            party.lobby.Lock();
            party.lobby.StartGame();
            Await([] { return false; }, [] {});  // the START ends the program
        });
    EXPECT_EQ(Drive(), 0);
    const LaunchBytes record = Launched();
    ASSERT_EQ(record.bytes.size(), 5544u);
    EXPECT_EQ(record.Int(804), 1);
    EXPECT_EQ(record.Int(4108), 3);
    EXPECT_EQ(record.Int(812 + 8), 2);
    ASSERT_TRUE(party.view.optionString.has_value());
    EXPECT_EQ(record.Text(4120, party.view.optionString->size()), *party.view.optionString);
}

}  // namespace
}  // namespace altavex::testing
