// The lobby's phases and what moves it between them, with the network's answers held back until
// the test lets them through: a join given up while the host is silent, an answer that comes too
// late, hosting that fails, and the session-ending messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/number_text.h"
#include "browsing_lobby.h"
#include "support/korsupport.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

using testing::FakeSessions;
using testing::ManualWorker;
using testing::RecordingView;
using testing::Bytes;
using testing::Message;
using testing::Text;
using testing::SessionRecord;

using testing::kHost;
using testing::kMe;
using testing::kOther;

class LobbyPhaseTest : public testing::BrowsingLobbyTest {
protected:
    void SetUp() override {
        calls.localId = kMe;
        BrowsingLobbyTest::SetUp();
    }

    MissionLookup Lookup() {
        return [this](std::string_view mission) -> std::optional<MissionFacts> {
            if (mission != "duel.msn") return std::nullopt;
            return MissionFacts{dir / "duel.gdb", "Duel"};
        };
    }
    MissionFacts Duel() { return {dir / "duel.gdb", "Duel"}; }

    std::string LastLine() const { return lobby.chat.lines().back().text; }
    std::vector<int> SentKinds() const {
        std::vector<int> kinds;
        for (const Bytes& sent : calls.sent) kinds.push_back(sent.at(1));
        return kinds;
    }
    void Deliver(Bytes bytes, std::int32_t sender) {
        calls.incoming.push_back({sender, std::move(bytes)});
        lobby.HandleNextMessage();
        worker.RunAll();
    }
};

TEST_F(LobbyPhaseTest, AJoinWaitsForTheHostWithoutHoldingTheLobby) {
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ("T3951T396", LastLine());
    EXPECT_EQ(Lobby::JoinResult::Joining, lobby.JoinGame(0, Lookup()));
    EXPECT_EQ(LobbyPhase::Joining, lobby.state.phase);
    EXPECT_TRUE(lobby.Waiting());
    EXPECT_EQ("T420Ann's game - DuelT421", LastLine());
    EXPECT_TRUE(calls.sent.empty());

    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Member, lobby.state.phase);
    EXPECT_EQ(1, lobby.state.mode);
    EXPECT_EQ(kMe, lobby.state.networklocalid);
    EXPECT_EQ((std::vector<int>{4, 10, 7, 11, 13}), SentKinds());
}

// A player who joins late reads the game's last chat lines, marked, in their colours, above the
// welcome; the host sends them to that player alone, and only the host's count.
TEST_F(LobbyPhaseTest, ALateJoinerReadsTheChatSoFarAboveTheWelcome) {
    // The host: seven lines of its own and of others; a player joins.
    lobby.HostGame("duel.msn", Duel());
    worker.RunAll();
    lobby.SendChat("first");
    for (int i = 0; i < 7; ++i)
        Deliver(Text(LobbyMessage::TextMessage, NumberText(i % kColourCount) + "Bob : line " + std::to_string(i)), kOther);
    calls.sent.clear();
    Deliver(Text(LobbyMessage::PingHost, ""), 2001);
    std::vector<int> kinds = SentKinds();
    ASSERT_EQ(12u, kinds.size());
    EXPECT_EQ(std::vector<int>(8, 16), std::vector<int>(kinds.begin(), kinds.begin() + 8));  // 7 and the end
    EXPECT_EQ(6, kinds[8]);  // then the game's state
    MessageBuffer first{};
    std::copy(calls.sent[0].begin(), calls.sent[0].end(), first.begin());
    EXPECT_EQ(2001, ReadChatHistory(first).addressee);
    EXPECT_EQ("Bob : line 0", ReadChatHistory(first).chat.line);  // "first" fell out of the seven

    // The member.
    lobby.LeaveGame();
    worker.RunAll();
    lobby.JoinGame(0, Lookup());
    worker.RunAll();
    const std::int32_t host = calls.host;
    Deliver(Message(LobbyMessage::ChatHistory, ChatHistoryBody(kMe, 4, "Ann: before you came")), host);
    Deliver(Message(LobbyMessage::ChatHistory, ChatHistoryBody(kOther, 4, "Ann: not for you")), host);
    Deliver(Message(LobbyMessage::ChatHistory, ChatHistoryBody(kMe, 4, "Eve: forged")), kOther);
    // The welcome came with the join; what was said before goes above it.
    EXPECT_EQ("Welcome, pilots", LastLine());
    EXPECT_EQ("\u00B7 Ann: before you came", lobby.chat.lines()[5].text);
    EXPECT_EQ(kColourTable[4], lobby.chat.lines()[5].colour);
    Deliver(Message(LobbyMessage::ChatHistory, ChatHistoryBody(kOther, 0, "")), host);  // another's end
    Deliver(Message(LobbyMessage::ChatHistory, ChatHistoryBody(kMe, 4, "Ann: still before")), host);
    EXPECT_EQ("\u00B7 Ann: still before", lobby.chat.lines()[5].text);
    Deliver(Message(LobbyMessage::ChatHistory, ChatHistoryBody(kMe, 0, "")), host);
    Deliver(Message(LobbyMessage::ChatHistory, ChatHistoryBody(kMe, 4, "Ann: after the end")), host);
    EXPECT_EQ("Welcome, pilots", LastLine());
    EXPECT_EQ("\u00B7 Ann: still before", lobby.chat.lines()[5].text);
    EXPECT_EQ("\u00B7 Ann: before you came", lobby.chat.lines()[4].text);
}

TEST_F(LobbyPhaseTest, AJoinGivenUpDropsTheLateAnswerAndLeavesTheSession) {
    const int closed = calls.closes;  // opening the provider closed what was open before
    // Given up before the worker came to it: the join is never started.
    lobby.JoinGame(0, Lookup());
    lobby.CancelJoin();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ("T422", LastLine());
    worker.RunAll();
    EXPECT_EQ(closed, calls.closes);
    EXPECT_TRUE(calls.sent.empty());

    // Given up while the host's answer is on its way: the session is left at once and nothing
    // is said in it.
    lobby.JoinGame(0, Lookup());
    const NetworkWorker::Done answer = worker.RunWorkOnly();
    lobby.CancelJoin();
    answer();
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ(closed + 1, calls.closes);
    EXPECT_TRUE(calls.sent.empty());
    EXPECT_EQ("T422", LastLine());
    EXPECT_TRUE(view.told.empty());

    // Given up between the join and the player's creation: the same.
    lobby.JoinGame(0, Lookup());
    worker.RunNext();  // the host took us in; the player is still to be made
    lobby.LeaveGame();
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ(closed + 2, calls.closes);  // the player was made late, then the session left
    EXPECT_TRUE(calls.sent.empty());
}

TEST_F(LobbyPhaseTest, ARefusedJoinIsToldAndTheGamesAreFetchedAgain) {
    calls.joinResult = 0;
    lobby.JoinGame(0, Lookup());
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ((std::vector<std::string>{"T399"}), view.told);
    EXPECT_EQ("T3951T396", LastLine());
}

TEST_F(LobbyPhaseTest, HostingFailuresReachThePlayerWithTheirReason) {
    struct Case {
        const char* database;  // nullptr: no file
        HostFailure::Reason reason;
        const char* told;
    };
    for (const Case& c : {Case{nullptr, HostFailure::Reason::DatabaseMissing, "T423duel.gdb"},
                          Case{"ENGLISHWELCOME,\"Hi\",END\nCUSTOM,A,\"a\",REAL\nEND\n",
                               HostFailure::Reason::DatabaseDamaged, "T424duel.gdb (line 2: "}}) {
        std::filesystem::remove(dir / "duel.gdb");
        if (c.database) dir.Write("duel.gdb", c.database);
        view.told.clear();
        const std::optional<HostFailure> failure = lobby.HostGame("duel.msn", Duel());
        ASSERT_TRUE(failure.has_value()) << c.told;
        EXPECT_EQ(c.reason, failure->reason);
        ASSERT_EQ(1u, view.told.size());
        EXPECT_EQ(0u, view.told[0].rfind(c.told, 0)) << view.told[0];
        EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
        EXPECT_EQ(0u, worker.Pending());  // nothing was asked of the network
    }

    // The session refused: told once the library has answered; no hosting line.
    dir.Write("duel.gdb", "ENGLISHWELCOME,\"Welcome, pilots\",END\n");
    view.told.clear();
    calls.createResult = 0;
    EXPECT_FALSE(lobby.HostGame("duel.msn", Duel()).has_value());
    EXPECT_EQ(LobbyPhase::Creating, lobby.state.phase);
    EXPECT_EQ("T427", LastLine());
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ((std::vector<std::string>{"T425"}), view.told);
    EXPECT_EQ("T427", LastLine());

    calls.createResult = 1;
    lobby.HostGame("duel.msn", Duel());
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::HostOpen, lobby.state.phase);
    EXPECT_EQ(-1, lobby.state.host);
    EXPECT_EQ("T388", lobby.chat.lines()[5].text);
}

TEST_F(LobbyPhaseTest, AHostLeftWhileItsSessionIsMadeClosesItWhenItComes) {
    const int closed = calls.closes;
    lobby.HostGame("duel.msn", Duel());
    lobby.LeaveGame();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_EQ(closed + 1, calls.closes);
}

// Inside a game: what each message from each sender does to the phase and the chat.
TEST_F(LobbyPhaseTest, SessionMessagesMoveTheLobbyOnlyFromTheHost) {
    struct Case {
        LobbyPhase from;
        LobbyMessage kind;
        std::string text;
        std::int32_t sender;
        LobbyPhase to;
        std::string line;  // the chat line the message leaves last, if any
    };
    const std::vector<Case> cases = {
        {LobbyPhase::Member, LobbyMessage::Kick, NumberText(kMe), kHost, LobbyPhase::Browsing, "T3951T396"},
        {LobbyPhase::Member, LobbyMessage::Kick, NumberText(kMe), kOther, LobbyPhase::Member, ""},
        {LobbyPhase::Member, LobbyMessage::Kick, NumberText(kOther), kHost, LobbyPhase::Member, ""},
        {LobbyPhase::Member, LobbyMessage::Close, "", kHost, LobbyPhase::Browsing, "T381"},
        {LobbyPhase::Member, LobbyMessage::Close, "", kOther, LobbyPhase::Member, ""},
        {LobbyPhase::HostOpen, LobbyMessage::Close, "", kOther, LobbyPhase::HostOpen, ""},
        {LobbyPhase::Member, LobbyMessage::Start, "", kHost, LobbyPhase::Starting, "Starting game"},
        {LobbyPhase::HostLocked, LobbyMessage::Start, "", kOther, LobbyPhase::HostLocked, ""},
        {LobbyPhase::Browsing, LobbyMessage::Kick, NumberText(kMe), kHost, LobbyPhase::Browsing, ""},
    };
    for (const Case& c : cases) {
        calls.incoming.clear();
        lobby.chat.Clear();
        view.optionString.reset();
        lobby.state.network = -1;
        lobby.state.networklocalid = kMe;
        lobby.SetPhase(c.from);
        Deliver(Text(c.kind, c.text), c.sender);
        const std::string what = std::to_string(static_cast<int>(c.kind)) + " from " + std::to_string(c.sender);
        EXPECT_EQ(c.to, lobby.state.phase) << what;
        EXPECT_EQ(c.line, LastLine()) << what;
        EXPECT_EQ(c.to == LobbyPhase::Starting, view.optionString.has_value()) << what;
    }
}

TEST_F(LobbyPhaseTest, AMessageReadForASessionLeftMeanwhileIsNotActedOn) {
    lobby.JoinGame(0, Lookup());
    worker.RunAll();
    calls.sent.clear();
    calls.incoming.push_back({kHost, Text(LobbyMessage::Kick, NumberText(kMe))});
    lobby.HandleNextMessage();
    lobby.LeaveGame();
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase);
    EXPECT_FALSE(view.ended.has_value());
    EXPECT_EQ((std::vector<int>{12}), SentKinds());  // the goodbye only
}

TEST_F(LobbyPhaseTest, TheHostLocksThenStartsAndTheGameGetsTheSharedData) {
    lobby.HostGame("duel.msn", Duel());
    worker.RunAll();
    lobby.StartGame();  // not while open
    EXPECT_EQ(LobbyPhase::HostOpen, lobby.state.phase);
    lobby.Lock();
    EXPECT_EQ(LobbyPhase::HostLocked, lobby.state.phase);
    EXPECT_FALSE(lobby.state.unlocked);
    EXPECT_EQ("T138", LastLine());
    lobby.StartGame();
    EXPECT_EQ(LobbyPhase::Starting, lobby.state.phase);
    EXPECT_FALSE(view.optionString.has_value());  // the start is still on its way out
    worker.RunAll();
    EXPECT_TRUE(view.optionString.has_value());
    EXPECT_EQ(0, lobby.state.network);
    EXPECT_EQ(2, SentKinds().back());
}

// The host's start waits for every member to take its START; whoever did not is named, and a
// START that could not be sent at all leaves the game locked as it was.
TEST_F(LobbyPhaseTest, TheHostsStartEndsInTheLaunchOrBackInTheLockedGame) {
    struct Case {
        const char* what;
        std::int32_t sendResult;
        std::vector<std::int32_t> undelivered;
        LobbyPhase phase;                // after the start's step
        std::vector<std::string> lines;  // the chat's last lines, from the start's click on
    };
    const std::vector<Case> cases = {
        {"all took it", 1, {}, LobbyPhase::Starting, {"T444", "Starting game"}},
        {"one silent", 1, {kOther}, LobbyPhase::Starting, {"T444", "BobT445", "Starting game"}},
        {"unlisted and silent", 1, {77}, LobbyPhase::Starting, {"T444", "77T445", "Starting game"}},
        {"not sent", 0, {}, LobbyPhase::HostLocked, {"T444", "T446"}},
    };
    for (const Case& c : cases) {
        lobby.SetPhase(LobbyPhase::Browsing);
        calls.sendResult = 1;
        lobby.state.network = -1;
        lobby.HostGame("duel.msn", Duel());
        worker.RunAll();
        calls.players = {testing::PlayerRecord(kMe, "Me"), testing::PlayerRecord(kOther, "Bob")};
        lobby.RefreshLobbyPlayers();
        worker.RunAll();
        lobby.Lock();
        worker.RunAll();
        calls.sendResult = c.sendResult;
        calls.undelivered = c.undelivered;
        calls.deliveryWaitMs = -1;
        view.optionString.reset();
        const int closes = calls.closes;
        lobby.StartGame();
        worker.RunAll();
        EXPECT_EQ(c.phase, lobby.state.phase) << c.what;
        const auto& lines = lobby.chat.lines();
        std::vector<std::string> last;
        for (std::size_t i = lines.size() - c.lines.size(); i < lines.size(); ++i) last.push_back(lines[i].text);
        EXPECT_EQ(c.lines, last) << c.what;
        const bool launched = c.phase == LobbyPhase::Starting;
        EXPECT_EQ(launched, view.optionString.has_value()) << c.what;
        EXPECT_EQ(launched ? closes + 1 : closes, calls.closes) << c.what;
        EXPECT_EQ(launched ? static_cast<std::int32_t>(Lobby::kStartDeliveryMs) : -1, calls.deliveryWaitMs) << c.what;
    }
}

TEST_F(LobbyPhaseTest, ATypedServerAddressIsKeptOpenedAndItsSilenceExplained) {
    lobby.OpenServerAddress("not an address");
    worker.RunAll();
    EXPECT_EQ("T430", LastLine());
    EXPECT_TRUE(calls.favourites.empty());
    EXPECT_TRUE(view.providerRefused);  // the player chooses again

    struct Case {
        std::int32_t problem;
        const char* line;  // after the count of games found
    };
    for (const Case& c : {Case{KORSUPPORT_PROBLEM_NOT_RESOLVED, "T432"}, Case{KORSUPPORT_PROBLEM_NO_ANSWER, "T433"}}) {
        calls.sessions.clear();
        calls.problem = c.problem;
        lobby.OpenServerAddress("server.example");
        worker.RunAll();
        EXPECT_EQ("server.example", calls.favourites.front());
        EXPECT_EQ(c.line, LastLine());
        EXPECT_EQ("T3950T396", lobby.chat.lines()[5].text);
    }
    // The internet game list that cannot be asked is said whatever the provider.
    calls.problem = KORSUPPORT_PROBLEM_NO_DIRECTORY;
    lobby.OpenProvider(network.ListProviders().at(0).id);
    lobby.RefreshGames();
    worker.RunAll();
    EXPECT_EQ("T436", LastLine());
    calls.problem = KORSUPPORT_PROBLEM_NO_ANSWER;
    // The local network's silence only means nobody hosts there.
    lobby.OpenProvider(network.ListProviders().at(0).id);
    lobby.RefreshGames();
    worker.RunAll();
    EXPECT_EQ("T3950T396", LastLine());
}

TEST_F(LobbyPhaseTest, TheHostIsToldWhereOthersCanJoin) {
    lobby.HostGame("duel.msn", Duel());
    worker.RunAll();
    EXPECT_EQ("T435", LastLine());  // no router forwarded a port
    // A router that answers late is heard at a player-list refresh, once.
    calls.publicAddress = "203.0.113.1:27640";
    calls.players = {Bytes(kPlayerInfoSize, 0)};
    for (int i = 0; i < 2; ++i) {
        lobby.RefreshLobbyPlayers();
        worker.RunAll();
    }
    EXPECT_EQ("T434203.0.113.1:27640", LastLine());
    EXPECT_EQ("T435", lobby.chat.lines()[5].text);

    lobby.LeaveGame();
    worker.RunAll();
    lobby.HostGame("duel.msn", Duel());
    worker.RunAll();
    EXPECT_EQ("T434203.0.113.1:27640", LastLine());
}

TEST_F(LobbyPhaseTest, TheHostIsToldOnceOfARouterBehindAnotherOrOneThatStopsForwarding) {
    auto told = [&](const std::string& line) {
        const auto& lines = lobby.chat.lines();
        return std::count_if(lines.begin(), lines.end(), [&](const auto& shown) { return shown.text == line; });
    };
    auto refresh = [&] {
        lobby.RefreshLobbyPlayers();
        worker.RunAll();
    };
    calls.routerNotice = KORSUPPORT_ROUTER_BEHIND_ANOTHER;
    lobby.HostGame("duel.msn", Duel());
    worker.RunAll();
    EXPECT_EQ("T456", LastLine());  // in place of "the router opened no port"
    EXPECT_EQ(0, told("T435"));
    calls.players = {Bytes(kPlayerInfoSize, 0)};
    refresh();
    refresh();
    EXPECT_EQ(1, told("T456"));

    // A forwarding given up while the game is open is told at the next refresh, once.
    calls.routerNotice = KORSUPPORT_ROUTER_FORWARDING_LOST;
    refresh();
    EXPECT_EQ("T457", LastLine());
    refresh();
    EXPECT_EQ(1, told("T457"));
}

}  // namespace
}  // namespace altavex
