// The lobby screen while its network answers late, held back by a worker the test steps by hand.
// A network game's start cannot be half done: while the start's network steps are under way the
// buttons that would leave, host, choose a provider or list games are dark and do nothing, Escape
// and the close box ask nothing, and the start ends in the launch with START sent once and no
// goodbye. A pending listing takes no button away, and a game's title shows while it is made.
#include "lobby_screen_fixture.h"

#include "net/fake_sessions.h"
#include "net/lobby_bytes.h"
#include "net/manual_worker.h"
#include "dialogs/message_box.h"
#include "platform/input_event.h"

#include <string>
#include <vector>

namespace altavex::testing {
namespace {

constexpr std::int32_t kMe = 4000, kBob = 100;

class LobbySteppedTest : public LobbyScreenFixture {
protected:
    void SetUp() override {
        lobbySessions = &calls;
        lobbyWorker = [this](SessionCalls& sessions) {
            auto stepped = std::make_unique<ManualWorker>(sessions);
            worker = stepped.get();
            return stepped;
        };
        calls.localId = kMe;
        installation.SetIni("frontkor.ini", "network", "name", "Ann");
        LaunchTest::SetUp();
    }

    LobbyPhase Phase() { return lobby().lobby().state.phase; }
    int Sent(LobbyMessage kind) const {
        int n = 0;
        for (const Bytes& sent : calls.sent) n += sent.at(1) == static_cast<std::uint8_t>(kind);
        return n;
    }
    // Lets the worker answer until the lobby is starting; the start's own step stays held.
    void RunUntilStarting() {
        while (Phase() != LobbyPhase::Starting && worker->Pending() > 0) worker->RunNext();
        ASSERT_EQ(Phase(), LobbyPhase::Starting) << calls.incoming.size() << " waiting";
    }

    // The host's way to a start: host, lock, start.
    void HostAndStart() {
        OpenLobby();
        Then([this] {
            worker->RunAll();
            ClickLobbyButton(L::kHost);
        });
        Then([this] { ChooseRequesterRow(0); });
        Then([this] {
            calls.host = kMe;
            calls.players = {PlayerRecord(kMe, "Ann"), PlayerRecord(kBob, "Bob")};
            worker->RunAll();
            ASSERT_EQ(Phase(), LobbyPhase::HostOpen);
            ClickLobbyButton(L::kLock);
        });
        Then([this] {
            worker->RunAll();
            ASSERT_EQ(Phase(), LobbyPhase::HostLocked);
            ClickLobbyButton(L::kStart);
        });
        Then([this] { RunUntilStarting(); });
    }
    // A member's way to a start: join Bob's game, read his START.
    void JoinAndReadStart() {
        calls.sessions = {SessionRecord("Bob's game", "channel_duel.msn")};
        calls.host = kBob;
        OpenLobby();
        Then([this] {
            worker->RunAll();
            const auto [x, y] = Centre(L::ConfigRow(0));
            ClickAt(x, y);
            ClickAt(x, y);
        });
        Then([this] {
            worker->RunAll();
            ASSERT_EQ(Phase(), LobbyPhase::Member);
            calls.incoming.push_back({kBob, Message(LobbyMessage::Start)});
            input.Advance(300);  // a tick of the chat's timer reads it
        });
        Then([this] { RunUntilStarting(); });
    }

    FakeSessions calls;
    ManualWorker* worker = nullptr;
};

TEST_F(LobbySteppedTest, APendingListingTakesNoButtonAwayAndTheTitleShowsWhileTheGameIsMade) {
    calls.sessions = {SessionRecord("Bob's game", "channel_duel.msn")};
    calls.host = kBob;
    OpenLobby();
    Then([this] {
        ASSERT_EQ(Phase(), LobbyPhase::Listing);
        for (int i : {L::kHost, L::kProvider, L::kRefresh}) EXPECT_TRUE(lobby().Lights(i)) << i;
        ClickLobbyButton(L::kRefresh);  // overtakes the listing under way
    });
    Then([this] {
        worker->RunAll();
        ASSERT_EQ(Phase(), LobbyPhase::Browsing);
        EXPECT_EQ(lobby().ConfigText(0), "Bob's game");
        const auto [x, y] = Centre(L::ConfigRow(0));
        ClickAt(x, y);
        ClickAt(x, y);
    });
    Then([this] {
        worker->RunNext();  // Bob's game took us in; the player is still to be made
        ASSERT_EQ(Phase(), LobbyPhase::Joining);
        EXPECT_EQ(lobby().GameTitle(), "Channel Duel");
        worker->RunAll();
        ASSERT_EQ(Phase(), LobbyPhase::Member);
        ClickLobbyButton(L::kLeave);
    });
    Then([this] {
        worker->RunAll();
        EXPECT_EQ(lobby().GameTitle(), "");
        ClickLobbyButton(L::kHost);
    });
    Then([this] { ChooseRequesterRow(0); });
    Then([this] {
        // The session is still being made: the title shows, the lock does not blink yet.
        ASSERT_EQ(Phase(), LobbyPhase::Creating);
        EXPECT_EQ(lobby().GameTitle(), "Channel Duel");
        EXPECT_FALSE(lobby().FlashRunning());
        calls.host = kMe;
        worker->RunAll();
        EXPECT_EQ(Phase(), LobbyPhase::HostOpen);
        EXPECT_TRUE(lobby().FlashRunning());
    });
    Drive();
}

// What the player does while the start's step is held: a button, or Escape and the close box.
struct StartCase {
    const char* what;
    bool host;       // else a member reading START
    int button = -1;  // -1: Escape, then the window's close box
};

class StartAgainstPlayerTest : public LobbySteppedTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartAgainstPlayerTest, NothingThePlayerDoesStopsAStartThatHasBegun) {
    const StartCase c = GetParam();
    if (c.host)
        HostAndStart();
    else
        JoinAndReadStart();
    std::size_t sentBefore = 0;
    Then([&, this] {
        ASSERT_EQ(Phase(), LobbyPhase::Starting);
        ASSERT_EQ(worker->Pending(), 1u);  // the start's own step, held
        sentBefore = calls.sent.size();
        for (int i : {L::kBack, L::kExit, L::kHost, L::kProvider, L::kRefresh, L::kAircraft})
            EXPECT_FALSE(lobby().Lights(i)) << "button " << i;
        if (c.button >= 0) {
            ClickLobbyButton(c.button);
        } else {
            input.Push(InputEvent::Key(kKeyEscape));
            input.Push(InputEvent::Close());
        }
    });
    Then([&, this] {
        EXPECT_EQ(Phase(), LobbyPhase::Starting);
        EXPECT_TRUE(lobby().Visible());
        EXPECT_FALSE(frontEnd->dialogs().messageBox().IsOpen());
        EXPECT_EQ(calls.sent.size(), sentBefore);
        EXPECT_EQ(worker->Pending(), 1u);  // nothing new asked of the network
        worker->RunAll();
    });
    EXPECT_EQ(Drive(), 0);
    EXPECT_FALSE(Launched().bytes.empty());
    EXPECT_EQ(Sent(LobbyMessage::Start), c.host ? 1 : 0);
    EXPECT_EQ(Sent(LobbyMessage::Close), 0);
    EXPECT_EQ(Sent(LobbyMessage::LeftSession), 0);
    if (c.host) {
        EXPECT_EQ(calls.LastSent(), Message(LobbyMessage::Start));
    }
}

INSTANTIATE_TEST_SUITE_P(
    HostAndMember, StartAgainstPlayerTest,
    ::testing::Values(StartCase{"HostBack", true, LobbyLayout::kBack}, StartCase{"HostExit", true, LobbyLayout::kExit},
                      StartCase{"HostHost", true, LobbyLayout::kHost},
                      StartCase{"HostProvider", true, LobbyLayout::kProvider},
                      StartCase{"HostRefresh", true, LobbyLayout::kRefresh}, StartCase{"HostEscapeClose", true},
                      StartCase{"MemberBack", false, LobbyLayout::kBack},
                      StartCase{"MemberExit", false, LobbyLayout::kExit},
                      StartCase{"MemberHost", false, LobbyLayout::kHost},
                      StartCase{"MemberProvider", false, LobbyLayout::kProvider},
                      StartCase{"MemberRefresh", false, LobbyLayout::kRefresh},
                      StartCase{"MemberEscapeClose", false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace altavex::testing
