// Seats that survive a lost connection, and kicks that hold: the host keeps the row of a member
// whose connection was lost for a minute, shown away; the member tries to get back in by itself
// until then; a kicked player stays out. The clock is the test's: a minute passes when it says.
#include <gtest/gtest.h>

#include "browsing_lobby.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

using testing::FakeSessions;
using testing::ManualWorker;
using testing::RecordingView;
using testing::Bytes;
using testing::Message;
using testing::Text;
using testing::PlayerRecord;
using testing::SessionRecord;

using testing::kHost;
using testing::kMe;
using testing::kOther;

Bytes AboutMember(LobbyMessage kind, std::int32_t id) {
    Bytes body(4, 0);
    PutInt32(body, 0, id);
    return Message(kind, body);
}

Bytes PlayerLost(std::int32_t id) {
    return AboutMember(LobbyMessage::PlayerLost, id);
}

class LobbySeatTest : public testing::BrowsingLobbyTest {
protected:
    ManualClock clock;

    void SetUp() override {
        lobby.SetClock(clock);
        BrowsingLobbyTest::SetUp();
    }

    void Host() {
        calls.localId = kHost;
        lobby.HostGame("duel.msn", {dir / "duel.gdb", "Duel"});
        worker.RunAll();
        calls.players = {PlayerRecord(kHost, "Me"), PlayerRecord(kOther, "Bob")};
        Refresh();
    }
    void Join() {
        calls.localId = kMe;
        lobby.JoinGame(0, [this](std::string_view) { return std::optional<MissionFacts>({dir / "duel.gdb", "Duel"}); });
        worker.RunAll();
        ASSERT_EQ(LobbyPhase::Member, lobby.state.phase);
    }
    void Refresh() {
        lobby.RefreshLobbyPlayers();
        worker.RunAll();
    }
    void Deliver(Bytes bytes, std::int32_t sender) {
        calls.incoming.push_back({sender, std::move(bytes)});
        lobby.HandleNextMessage();
        worker.RunAll();
    }
    std::string Rows() const {
        std::string rows;
        for (const LobbyPlayer& p : lobby.state.players) rows += CutAtZero(p.name) + (p.away ? " away;" : ";");
        return rows;
    }
    std::string LastLine() const { return lobby.chat.lines().back().text; }
};

TEST_F(LobbySeatTest, TheHostKeepsALostMembersSeatForAMinute) {
    Host();
    EXPECT_EQ("Me;Bob;", Rows());
    EXPECT_EQ("", lobby.AwayQuestion());

    // The library lists the member no more before its word that the connection was lost is read.
    calls.players = {PlayerRecord(kHost, "Me")};
    Refresh();
    EXPECT_EQ("Me;", Rows());
    Deliver(PlayerLost(kOther), kHost);
    EXPECT_EQ("Me;Bob away;", Rows());
    EXPECT_EQ(1, lobby.AwayCount());
    EXPECT_EQ("T438", lobby.AwayQuestion());

    // Back within the minute with its identifier: its seat again, and the host is told.
    clock.Advance(Lobby::kSeatKeptMs - 1);
    Refresh();
    EXPECT_EQ("Me;Bob away;", Rows());
    calls.players = {PlayerRecord(kHost, "Me"), PlayerRecord(kOther, "Bob")};
    Refresh();
    EXPECT_EQ("Me;Bob;", Rows());
    EXPECT_EQ("BobT443", LastLine());

    // Lost again and not back within the minute: the row goes as the row of one who left.
    Deliver(PlayerLost(kOther), kHost);
    calls.players = {PlayerRecord(kHost, "Me")};
    Refresh();
    EXPECT_EQ("Me;Bob away;", Rows());
    clock.Advance(Lobby::kSeatKeptMs);
    Refresh();
    EXPECT_EQ("Me;", Rows());
    EXPECT_EQ("Bob T382", LastLine());
}

TEST_F(LobbySeatTest, LockingDropsTheSeatsOfPlayersAway) {
    Host();
    Deliver(PlayerLost(kOther), kHost);
    calls.players = {PlayerRecord(kHost, "Me"), PlayerRecord(2001, "Cy"), PlayerRecord(2002, "Di")};
    Refresh();
    Deliver(PlayerLost(2001), kHost);
    EXPECT_EQ("2T439", lobby.AwayQuestion());
    lobby.Lock();
    EXPECT_EQ("Me;Di;", Rows());
    EXPECT_EQ("", lobby.AwayQuestion());
}

// Only the host's own library speaks of lost members and refused joins: a member's message
// carries the member's identifier, and a member's lobby obeys neither.
TEST_F(LobbySeatTest, WordsOfTheLibraryAreObeyedOnlyFromItself) {
    Host();
    Deliver(PlayerLost(kOther), kOther);
    Deliver(PlayerLost(kHost), kHost);  // the host itself is never away
    Deliver(PlayerLost(4242), kHost);   // nobody this game had
    EXPECT_EQ("Me;Bob;", Rows());
    const std::string before = LastLine();
    Deliver(Text(LobbyMessage::JoinRefused, "Eve"), kOther);
    EXPECT_EQ(before, LastLine());
    Deliver(Text(LobbyMessage::JoinRefused, "Eve"), kHost);
    EXPECT_EQ("EveT437", LastLine());
}

TEST_F(LobbySeatTest, AMemberTooSlowIsToldInTheChatAndKeepsItsSeat) {
    Host();
    const std::string before = LastLine();
    Deliver(AboutMember(LobbyMessage::MemberTooSlow, kOther), kOther);  // only the library says it
    EXPECT_EQ(before, LastLine());
    calls.players = {PlayerRecord(kHost, "Me")};
    Refresh();
    Deliver(AboutMember(LobbyMessage::MemberTooSlow, kOther), kHost);
    EXPECT_EQ("BobT450", LastLine());
    EXPECT_EQ("Me;Bob away;", Rows());
}

TEST_F(LobbySeatTest, AKickAsksTheLibraryToKeepThePlayerOut) {
    Host();
    Deliver(PlayerLost(kOther), kHost);
    calls.players = {PlayerRecord(kHost, "Me")};
    Refresh();
    lobby.Kick(kOther);
    worker.RunAll();
    EXPECT_EQ(std::vector<std::int32_t>{kOther}, calls.banned);
    EXPECT_EQ(static_cast<std::uint8_t>(LobbyMessage::Kick), calls.LastSent().at(1));
    EXPECT_EQ("Me;", Rows());  // a kicked player's seat is not kept
}

TEST_F(LobbySeatTest, AMemberThatLostItsHostGetsBackInByItself) {
    Join();
    Deliver(Message(LobbyMessage::ConnectionLost), kOther);  // not the host's word
    EXPECT_EQ(LobbyPhase::Member, lobby.state.phase);
    Deliver(Message(LobbyMessage::ConnectionLost), kHost);
    EXPECT_EQ(LobbyPhase::Reconnecting, lobby.state.phase);
    EXPECT_EQ("T440", LastLine());
    EXPECT_EQ(1, lobby.state.mode);  // still inside the game: the leave button leaves it

    // The first attempt fails; the next waits for the pause.
    calls.joinResult = 0;
    Refresh();
    EXPECT_EQ(LobbyPhase::Reconnecting, lobby.state.phase);
    lobby.RefreshLobbyPlayers();
    EXPECT_EQ(0u, worker.Pending());
    clock.Advance(Lobby::kReconnectPauseMs);
    calls.joinResult = 1;
    calls.sent.clear();
    Refresh();
    EXPECT_EQ(LobbyPhase::Member, lobby.state.phase);
    EXPECT_EQ(kMe, lobby.state.networklocalid);
    EXPECT_EQ("T441", LastLine());
    std::vector<int> kinds;
    for (const Bytes& sent : calls.sent) kinds.push_back(sent.at(1));
    EXPECT_EQ((std::vector<int>{4, 10, 7, 11, 13, 14}), kinds);

    // The history the host sends again is not shown twice.
    Bytes history(2, 0);
    history[1] = static_cast<std::uint8_t>(LobbyMessage::ChatHistory);
    const Bytes body = ChatHistoryBody(kMe, 4, "Ann: said before");
    history.insert(history.end(), body.begin(), body.end());
    Deliver(history, kHost);
    EXPECT_EQ("T441", LastLine());
}

TEST_F(LobbySeatTest, AMemberGivesUpAfterAMinuteOrWhenItLeaves) {
    Join();
    Deliver(Message(LobbyMessage::ConnectionLost), kHost);
    calls.joinResult = 0;
    Refresh();
    clock.Advance(Lobby::kSeatKeptMs);
    Refresh();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ(LobbyView::SessionEnd::Closed, view.ended);
    EXPECT_EQ("T442", LastLine());

    // Leaving while an attempt waits: the attempt's late success is left at once.
    calls.joinResult = 1;
    Join();
    Deliver(Message(LobbyMessage::ConnectionLost), kHost);
    lobby.RefreshLobbyPlayers();
    ASSERT_EQ(1u, worker.Pending());
    const auto late = worker.RunWorkOnly();
    lobby.LeaveGame();
    worker.RunAll();
    const int closes = calls.closes;
    late();
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ(closes + 1, calls.closes);
}

}  // namespace
}  // namespace altavex
