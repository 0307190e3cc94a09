// The lobby screen's own rules against a session layer without a network: the name field, the
// game and player lists with their scrolling, the host's value and flag clicks, the lock, kick and
// start. What the lobby sends is recorded; what it hears is queued by the test.
#include "lobby_screen_fixture.h"

#include "net/fake_sessions.h"
#include "base/number_text.h"
#include "support/records/byte_codec.h"
#include "support/records/network_records.h"

#include <string>
#include <vector>

namespace altavex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kMe = 4000;
// Rows of the installation's multiplayer mission's option list.
constexpr int kTeamsRow = 0, kPlayersRow = 1, kStartAltitudeRow = 5, kAmmunitionRow = 7;

Bytes SessionRecord(const std::string& name, bool listed) {
    Bytes record(kSessionInfoSize, 0);
    std::copy(name.begin(), name.end(), record.begin() + kSessionName.offset);
    const std::string mission = "channel_duel.msn";
    std::copy(mission.begin(), mission.end(), record.begin() + kSessionMission.offset);
    PutInt32(record, kSessionListed.offset, listed ? 1 : 0);
    return record;
}

Bytes PlayerRecord(std::int32_t id, const std::string& name) {
    Bytes record(kPlayerInfoSize, 0);
    PutInt32(record, kPlayerId.offset, id);
    std::copy(name.begin(), name.end(), record.begin() + kPlayerName.offset);
    return record;
}

Bytes Message(LobbyMessage kind, Bytes body) {
    Bytes bytes(2 + body.size(), 0);
    bytes[1] = static_cast<std::uint8_t>(kind);
    std::copy(body.begin(), body.end(), bytes.begin() + 2);
    return bytes;
}

class LobbyRulesTest : public LobbyScreenFixture {
protected:
    void SetUp() override {
        lobbySessions = &calls;
        calls.localId = kMe;
        installation.SetIni("frontkor.ini", "network", "name", "Ann");
        installation.SetIni("frontkor.ini", "network", "colour", " 2");
        LaunchTest::SetUp();
    }

    // Lets the clock run in steps of 50 ms until `done` holds (at most 5 s), then runs `next`.
    void Until(std::function<bool()> done, std::function<void()> next, int budget = 100) {
        Then([this, done, next, budget] {
            if (done()) return next();
            if (budget == 0) return ADD_FAILURE() << "the lobby never got there";
            input.Advance(50);
            Until(done, next, budget - 1);
        });
    }

    int Sent(LobbyMessage kind) const {
        int n = 0;
        for (const Bytes& sent : calls.sent) n += sent.at(1) == static_cast<std::uint8_t>(kind);
        return n;
    }
    // Hosts the installation's multiplayer mission; the player list shows Ann and `others`.
    void Host(const std::vector<std::string>& others = {}) {
        OpenLobby();
        Then([this] { ClickLobbyButton(L::kHost); });
        Then([this] { ChooseRequesterRow(0); });
        Then([this, others] {
            calls.host = kMe;
            calls.players = {PlayerRecord(kMe, "Ann")};
            for (std::size_t i = 0; i < others.size(); ++i)
                calls.players.push_back(PlayerRecord(static_cast<std::int32_t>(100 + i), others[i]));
            input.Advance(1000);
        });
    }
    void ClickValue(int row) { ClickRect(L::ValueRow(row)); }
    void ClickFlag(int row, int nation) { ClickRect(L::FlagCombo(4 * row + nation)); }
    const OptionDef& Option(int row) { return lobby().database().optionTable.at(static_cast<std::size_t>(row)); }

    FakeSessions calls;
    int sentBefore_ = 0;
};

TEST_F(LobbyRulesTest, TheNameFieldKeepsANameOnEnterOrLeavingAndNeverAnEmptyOne) {
    struct Case {
        const char* typed;
        bool enter;  // else the chat field is clicked
        const char* name;
    };
    // Enter takes the name and hands the typing to the chat field; leaving the field stores it.
    // An empty field gets the name back.
    const Case cases[] = {{"Zed", true, "Zed"}, {"", true, "Zed"}, {"Kim", false, "Kim"}, {"", false, "Kim"}};
    OpenLobby();
    for (const Case& c : cases) {
        Then([this, c] {
            ClickRect(L::kPlayerName);
            for (std::size_t i = 0; i < lobby().PlayerNameText().size(); ++i)
                input.Push(InputEvent::Key(kKeyBackspace));
            if (*c.typed) input.Push(InputEvent::Text(c.typed));
            if (c.enter)
                input.Push(InputEvent::Key(kKeyEnter));
            else
                ClickRect(L::kChatInput);
            // What is typed next goes to the chat.
            input.Push(InputEvent::Text("x"));
        });
        Then([this, c] {
            EXPECT_EQ(lobby().PlayerNameText(), c.name) << c.typed;
            EXPECT_EQ(lobby().lobby().state.playerName, c.name) << c.typed;
            EXPECT_EQ(frontEnd->run().settings.name, c.name) << c.typed;
            EXPECT_EQ(installation.ReadIni("frontkor.ini", "network", "name"), c.name) << c.typed;
        });
    }
    Then([this] { EXPECT_EQ(lobby().ChatInputText(), "xxxx"); });
    Drive();
}

TEST_F(LobbyRulesTest, TheGameListShowsListedGamesOnlyAndScrollsToTheTwelfth) {
    for (int i = 0; i < 13; ++i) calls.sessions.push_back(SessionRecord("Game " + std::to_string(i), i != 5));
    OpenLobby();
    Then([this] {
        const auto& texts = frontEnd->run().texts;
        EXPECT_TRUE(ChatHas(texts[395] + "12" + texts[396]));
        for (int r = 0; r < L::kRows; ++r)
            EXPECT_EQ(lobby().ConfigText(r), "Game " + std::to_string(r < 5 ? r : r + 1));
        ClickLobbyButton(L::kListDown);
    });
    Then([this] {
        EXPECT_EQ(lobby().ListScroll(), 1);
        EXPECT_EQ(lobby().ConfigText(0), "Game 1");
        EXPECT_EQ(lobby().ConfigText(10), "Game 12");
        EXPECT_FALSE(lobby().Lights(L::kJoin));
        ClickRect(L::ConfigRow(10));
    });
    Then([this] {
        EXPECT_EQ(lobby().CurrentGame(), 11);
        EXPECT_TRUE(lobby().Lights(L::kJoin));
        ClickLobbyButton(L::kListUp);
    });
    Then([this] {
        EXPECT_EQ(lobby().ListScroll(), 0);
        EXPECT_EQ(lobby().ConfigText(4), "Game 4");
        EXPECT_EQ(lobby().ConfigText(5), "Game 6");
    });
    Drive();
}

// The list scrolls as far as the sessions found, those not offered included.
TEST_F(LobbyRulesTest, TheGameListScrollsOverSessionsNotOffered) {
    for (int i = 0; i < 12; ++i) calls.sessions.push_back(SessionRecord("Game " + std::to_string(i), i < 3));
    OpenLobby();
    Then([this] { ClickLobbyButton(L::kListDown); });
    Then([this] {
        EXPECT_EQ(lobby().ListScroll(), 1);
        EXPECT_EQ(lobby().ConfigText(0), "Game 1");
        EXPECT_EQ(lobby().ConfigText(2), "");
    });
    Drive();
}

// The pointer over a help line hides the help lines and stops the help timer, nothing else: the
// lit button stays lit.
TEST_F(LobbyRulesTest, ThePointerOverAHelpLineOnlyHidesTheHelpLines) {
    OpenLobby();
    Then([this] {
        const auto [x, y] = Centre(kLobbyButtons[L::kHost].button);
        MoveTo(x, y);
        input.Advance(600);
    });
    Then([this] {
        ASSERT_TRUE(lobby().HelpShown(L::kHost));
        ASSERT_TRUE(lobby().ButtonLit(L::kHost));
        const auto [x, y] = Centre(kLobbyButtons[L::kHost].help);
        MoveTo(x, y);
        input.Advance(50);
    });
    Then([this] {
        EXPECT_FALSE(lobby().HelpShown(L::kHost));
        EXPECT_FALSE(lobby().HelpTimerRunning());
        EXPECT_TRUE(lobby().ButtonLit(L::kHost));
    });
    Drive();
}

TEST_F(LobbyRulesTest, PlayerRowsKeepTheirColoursByIdentifierAndScrollToTheFourteenth) {
    std::vector<std::string> others;
    for (int i = 0; i < 13; ++i) others.push_back("P" + std::to_string(i));
    Host(others);
    Then([this] {
        EXPECT_EQ(lobby().PlayerRowText(0), "Ann *");
        EXPECT_EQ(lobby().PlayerRowColour(0), (Colour{0, 255, 0}));
        EXPECT_EQ(lobby().PlayerRowText(1), "P0");
        EXPECT_EQ(lobby().PlayerRowColour(1), (Colour{255, 0, 0}));  // new rows are red
        // P3 (identifier 103) turns cyan and flies for Italy.
        calls.incoming.push_back({103, Message(LobbyMessage::ColourChange, ChoiceBody(1, 103))});
        calls.incoming.push_back({103, Message(LobbyMessage::NationChange, ChoiceBody(3, 103))});
        input.Advance(250);
        input.Advance(250);
    });
    Then([this] {
        EXPECT_EQ(lobby().PlayerRowColour(4), (Colour{0, 255, 255}));
        EXPECT_TRUE(lobby().SmallFlagShows(4, 3));
        // P0 leaves: the rows move up, and the colour goes with its player.
        calls.players.erase(calls.players.begin() + 1);
        input.Advance(1000);
    });
    Then([this] {
        EXPECT_EQ(lobby().PlayerRowText(3), "P3");
        EXPECT_EQ(lobby().PlayerRowColour(3), (Colour{0, 255, 255}));
        EXPECT_TRUE(lobby().SmallFlagShows(3, 3));
        EXPECT_EQ(lobby().PlayerRowColour(4), (Colour{255, 0, 0}));
        calls.players.push_back(PlayerRecord(200, "P13"));
        input.Advance(1000);
    });
    for (int step = 1; step <= 4; ++step) {
        Then([this] { ClickLobbyButton(L::kPlayersDown); });
        Then([this, step] {
            // Fourteen rows, eleven on show: three steps reach the last.
            EXPECT_EQ(lobby().PlayerScroll(), std::min(step, 3));
        });
    }
    Then([this] {
        EXPECT_EQ(lobby().PlayerRowText(0), "P3");
        EXPECT_EQ(lobby().PlayerRowColour(0), (Colour{0, 255, 255}));
        EXPECT_EQ(lobby().PlayerRowText(10), "P13");
    });
    Drive();
}

TEST_F(LobbyRulesTest, TheHostsValueClicksCycleAndAreSentUntilTheLockFreezesThem) {
    Host({"Bob", "Cy"});
    Then([this] {
        EXPECT_EQ(lobby().ValueText(kAmmunitionRow), "OFF");
        ClickValue(kAmmunitionRow);
    });
    Then([this] {
        EXPECT_EQ(lobby().ValueText(kAmmunitionRow), "ON");
        EXPECT_EQ(Sent(LobbyMessage::UpdateState), 1);
        ClickValue(kAmmunitionRow);
    });
    Then([this] {
        EXPECT_EQ(lobby().ValueText(kAmmunitionRow), "OFF");
        EXPECT_EQ(Sent(LobbyMessage::UpdateState), 2);
        for (int i = 0; i < 3; ++i) ClickValue(kPlayersRow);  // 2, 4, 6, 8
    });
    Then([this] {
        EXPECT_EQ(lobby().ValueText(kPlayersRow), "8");
        ClickLobbyButton(L::kLock);
    });
    Then([this] {
        // Closed to new players, and at most two of them: the game takes no more.
        EXPECT_EQ(calls.sessionLongs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {-6, 2}}));
        const int sent = Sent(LobbyMessage::UpdateState);
        const std::string altitude = lobby().ValueText(kStartAltitudeRow);
        ClickValue(kStartAltitudeRow);
        ClickValue(kPlayersRow);
        ClickFlag(kTeamsRow, 1);
        ClickValue(kAmmunitionRow);
        Then([this, sent, altitude] {
            EXPECT_EQ(lobby().ValueText(kStartAltitudeRow), altitude);
            EXPECT_EQ(lobby().ValueText(kPlayersRow), "8");
            EXPECT_EQ(Option(kTeamsRow).CurrentText(), "UKGE");
            EXPECT_EQ(lobby().ValueText(kAmmunitionRow), "ON");  // not frozen
            EXPECT_EQ(Sent(LobbyMessage::UpdateState), sent + 1);
            // The host kicks the third row.
            ClickRect(L::PlayerRow(2));
        });
        Then([this] {
            EXPECT_EQ(lobby().CurrentPlayer(), 2);
            EXPECT_TRUE(lobby().Lights(L::kKick));
            ClickLobbyButton(L::kKick);
        });
        Then([this] {
            EXPECT_EQ(calls.LastSent(), Message(LobbyMessage::Kick, [] {
                          const std::string id = NumberText(101);
                          return Bytes(id.begin(), id.end());
                      }()));
            ClickLobbyButton(L::kStart);
        });
    });
    EXPECT_EQ(Drive(), 0);
    EXPECT_EQ(calls.LastSent(), Message(LobbyMessage::Start, {}));
    // The game is handed every player of the session, in list order.
    const LaunchBytes record = Launched();
    ASSERT_EQ(record.bytes.size(), 5544u);
    constexpr std::size_t kNetGame = 812;
    EXPECT_EQ(record.Int(804), 1);
    EXPECT_EQ(record.Int(4108), 3);
    EXPECT_EQ(record.Int(kNetGame + kNetGamePlayerCount.offset), 3);
    const std::size_t slots = kNetGame + kNetGamePlayerSlots.offset;
    EXPECT_EQ(record.Int(slots), kMe);
    EXPECT_EQ(record.Text(slots + kPlayerName.offset, 4), std::string("Ann\0", 4));
    EXPECT_EQ(record.Int(slots + 2 * kPlayerInfoSize), 101);
    EXPECT_EQ(record.Text(slots + 2 * kPlayerInfoSize + kPlayerName.offset, 3), std::string("Cy\0", 3));
    EXPECT_EQ(record.Int(slots + 3 * kPlayerInfoSize), 0);
    const std::string options = BuildOptionString(frontEnd->lobbyScreen().database());
    EXPECT_NE(options.find("AMMO ON,"), std::string::npos) << options;
    EXPECT_EQ(record.Text(4120, options.size()), options);
}

TEST_F(LobbyRulesTest, FlagClicksChangeTheNationSetToAnOfferedOneAndMoveTheHost) {
    frontEnd->run().settings.nationality = 2;  // Germany
    Host();
    struct Case {
        int nation;        // the flag clicked
        const char* code;  // the set afterwards
        bool sent;
    };
    // UKGEIT is not offered; UKGE to UKUSGE to UKUS, which leaves the host's Germany out.
    const Case cases[] = {{3, "UKGE", false}, {1, "UKUSGE", true}, {2, "UKUS", true}};
    Then([this] {
        EXPECT_EQ(Option(kTeamsRow).CurrentText(), "UKGE");
        EXPECT_TRUE(lobby().FlagShows(2));
        for (int c = 0; c < 4; ++c) EXPECT_EQ(lobby().FlagComboLit(c), c == 0 || c == 2) << c;
    });
    for (const Case& c : cases) {
        Then([this, c] {
            sentBefore_ = Sent(LobbyMessage::UpdateState);
            ClickFlag(kTeamsRow, c.nation);
        });
        Then([this, c] {
            EXPECT_EQ(Option(kTeamsRow).CurrentText(), c.code) << c.nation;
            EXPECT_EQ(Sent(LobbyMessage::UpdateState), sentBefore_ + (c.sent ? 1 : 0)) << c.nation;
            const int mask = NationCodeToMask(c.code);
            for (int n = 0; n < 4; ++n) EXPECT_EQ(lobby().FlagComboLit(n), (mask & (1 << n)) != 0) << n;
        });
    }
    Then([this] {
        EXPECT_EQ(lobby().lobby().state.nation, 0);
        EXPECT_TRUE(lobby().FlagShows(0));
        EXPECT_EQ(calls.LastSent(), Message(LobbyMessage::NationChange, ChoiceBody(0, kMe)));
        EXPECT_EQ(installation.ReadIni("frontkor.ini", "network", "nationality"), "0");
    });
    Drive();
}

// A member's player list: the host's mark waits for the list's next drawing, a name of zero bytes
// is drawn, an empty list clears the rows, and the host closing the game keeps the selection.
TEST_F(LobbyRulesTest, AMembersPlayerListDrawsAsTheListsAndMessagesSay) {
    constexpr std::int32_t kBob = 100;
    calls.sessions = {SessionRecord("Bob's game", true)};
    calls.host = kBob;
    OpenLobby();
    Then([this] {
        const auto [x, y] = Centre(L::ConfigRow(0));
        ClickAt(x, y);
        ClickAt(x, y);
    });
    Then([this] {
        ASSERT_EQ(lobby().lobby().state.phase, LobbyPhase::Member);
        calls.players = {PlayerRecord(kBob, "Bob"), PlayerRecord(kMe, "Ann"), PlayerRecord(300, "Cid")};
        // Just after a refresh drew the list, the next is most of a second away.
        Until([this] { return lobby().PlayerRowText(0) == "Bob"; }, [this] {
            calls.incoming.push_back({kBob, Message(LobbyMessage::HostId, Bytes{' ', '1', '0', '0'})});
            input.Advance(250);
            Then([this] {
                EXPECT_EQ(lobby().PlayerRowText(0), "Bob");  // stored, not yet drawn
                Until([this] { return lobby().PlayerRowText(0) == "Bob (HOST)"; }, [this] {
                    // Cid's name turns into zero bytes: the row shows it, empty, instead of "Cid".
                    calls.players[2] = PlayerRecord(300, "");
                    ClickRect(L::PlayerRow(1));
                    Then([this] {
                        EXPECT_EQ(lobby().CurrentPlayer(), 1);
                        input.Advance(1000);
                        Then([this] {
                            EXPECT_EQ(lobby().PlayerRowText(2), "");
                            // The session lists nobody: every row goes.
                            calls.players.clear();
                            input.Advance(1000);
                            Then([this] {
                                for (int r = 0; r < 3; ++r) EXPECT_EQ(lobby().PlayerRowText(r), "") << r;
                                calls.incoming.push_back({kBob, Message(LobbyMessage::Close, {})});
                                input.Advance(250);
                                Then([this] {
                                    EXPECT_EQ(lobby().lobby().state.phase, LobbyPhase::Browsing);
                                    // The host closing leaves the selection as it was.
                                    EXPECT_EQ(lobby().CurrentPlayer(), 1);
                                });
                            });
                        });
                    });
                });
            });
        });
    });
    Drive();
}

TEST_F(LobbyRulesTest, TheKeptAircraftIsRoundedAndNoAircraftPastTheLast) {
    struct Case {
        const char* kept;
        int plane;
    };
    for (const Case& c : {Case{"4.4", 4}, Case{"4.5", 5}, Case{"11.4", 11}, Case{"11.6", 0}, Case{"-1", 0}}) {
        installation.SetIni("frontkor.ini", "network", "aircraft", c.kept);
        OpenLobby();
        Then([this, c] {
            EXPECT_EQ(lobby().lobby().state.plane, c.plane) << c.kept;
            EXPECT_EQ(lobby().CurrentPlane(), frontEnd->run().texts[150 + c.plane]) << c.kept;
            ClickLobbyButton(L::kBack);
        });
        Drive();
    }
}

}  // namespace
}  // namespace altavex::testing
