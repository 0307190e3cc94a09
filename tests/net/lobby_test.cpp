// The lobby's dispatcher against its state, without a screen or a network: what each message
// makes a lobby do, and what it refuses to do when the wrong player sends it.
#include <gtest/gtest.h>

#include "fake_sessions.h"
#include "lobby_bytes.h"
#include "net/lobby.h"
#include "net/recording_view.h"
#include "base/number_text.h"
#include "support/records/byte_codec.h"
#include "temp_dir.h"

namespace altavex {
namespace {

using testing::Bytes;
using testing::Message;
using testing::Text;
using testing::PlayerRecord;
using testing::FakeSessions;
using testing::LastChatLine;
using testing::RecordingView;

// The member's own identifier and one other member's; each test that checks a row or a sender
// picks between these three.
constexpr std::int32_t kHost = -7;  // identifiers with the high bit set are ordinary ones
constexpr std::int32_t kMe = 1234;
constexpr std::int32_t kOther = 555;

// Each test starts with a lobby that is already a member of a session, wired to fake session
// calls, so no screen or network is needed.
class LobbyTest : public ::testing::Test {
protected:
    // Records what the lobby sends, closes and bans, and feeds back what the test queues as
    // incoming messages, players and sessions.
    FakeSessions calls;
    Network network{calls};
    GameDatabase database;
    RecordingView view;
    Lobby lobby{network, database, view, 1};

    // A member inside a session with the host and one other player.
    void SetUp() override {
        calls.host = kHost;
        lobby.state.network = -1;
        // The phase is set before the identifiers and rows, so the tests start with the lobby
        // already inside a game.
        lobby.SetPhase(LobbyPhase::Member);
        lobby.state.networklocalid = kMe;
        lobby.state.playerName = "Me";
        lobby.state.players = {{"Host", kHost}, {"Me", kMe}, {"Other", kOther}};
    }

    // Delivers one message as the session would, and lets the lobby handle it.
    void Deliver(Bytes bytes, std::int32_t sender) {
        // The message is queued first, so HandleNextMessage finds it just as it would find one
        // from the session.
        calls.incoming.push_back({sender, std::move(bytes)});
        lobby.HandleNextMessage();
    }

    // Byte 1 of each message is its kind, as in the history message the seat tests build by hand,
    // so this gives the order of kinds sent.
    std::vector<int> SentKinds() const {
        std::vector<int> kinds;
        for (const Bytes& sent : calls.sent) kinds.push_back(sent.at(1));
        return kinds;
    }

    // Throwing on a missing identifier makes the test fail loudly instead of reading a row that is
    // not there.
    const LobbyPlayer& Row(std::int32_t id) const {
        for (const LobbyPlayer& row : lobby.state.players)
            if (row.id == id) return row;
        throw std::runtime_error("no row");
    }
};

// A kick that names another player changes nothing for this member (mode stays 1); only a kick
// naming this member ends its session, closes it once and reports Kicked.
TEST_F(LobbyTest, KickFromTheHostRemovesExactlyTheNamedPlayer) {
    Deliver(Text(LobbyMessage::Kick, NumberText(kOther)), kHost);
    EXPECT_EQ(1, lobby.state.mode);
    Deliver(Text(LobbyMessage::Kick, NumberText(kMe)), kHost);
    EXPECT_EQ(0, lobby.state.mode);
    EXPECT_EQ(1, calls.closes);
    EXPECT_EQ(LobbyView::SessionEnd::Kicked, view.ended);
    // The kick's line, then the games are fetched again.
    const auto& lines = lobby.chat.lines();
    // The lines before index 4 are not checked; the kick's own line is drawn in light grey.
    EXPECT_EQ((std::vector<std::string>{"T380", "T397", "T3950T396"}),
              (std::vector<std::string>{lines[4].text, lines[5].text, lines[6].text}));
    EXPECT_EQ(kLightGrey, lines[4].colour);
}

TEST_F(LobbyTest, HostOnlyMessagesFromAMemberChangeNothing) {
    // One option is given a value table so that a forged ConfigChange would have something to
    // change.
    database.optionTable = {{0, "A", "a", "0", 0, 0, {"0", "1"}, false}};
    const std::vector<Bytes> forged = {
        Text(LobbyMessage::Kick, NumberText(kMe)),
        Message(LobbyMessage::Start),
        Message(LobbyMessage::Close),
        Message(LobbyMessage::UpdateState, Bytes(38, 1)),
        Text(LobbyMessage::HostId, NumberText(kOther)),
        Message(LobbyMessage::PlaneExcludeState, Bytes(12, 0)),
        Message(LobbyMessage::ConfigChange, {0, 1}),
    };
    network.SetHostId(kHost);
    // Every forged message comes from kOther, a plain member, so none may change the mode, the
    // options, the aircraft, the view or send anything.
    for (const Bytes& message : forged) Deliver(message, kOther);
    EXPECT_EQ(1, lobby.state.mode);
    EXPECT_EQ(0, calls.closes);
    EXPECT_FALSE(view.ended);
    EXPECT_FALSE(view.optionString);
    EXPECT_EQ(0, database.optionTable[0].current);
    EXPECT_EQ(kHost, network.HostId());
    EXPECT_TRUE(database.aircraftAllowed[0]);
    EXPECT_TRUE(view.events.empty());
    EXPECT_TRUE(calls.sent.empty());
}

TEST_F(LobbyTest, ChoicesChangeOnlyTheSendersOwnRow) {
    // kOther names itself in the body, so its colour changes.
    Deliver(Message(LobbyMessage::ColourChange, ChoiceBody(2, kOther)), kOther);
    EXPECT_EQ(kColourTable[2], Row(kOther).colour);
    // A body naming another player is dropped, whoever it names.
    Deliver(Message(LobbyMessage::ColourChange, ChoiceBody(6, kHost)), kOther);
    Deliver(Message(LobbyMessage::NationChange, ChoiceBody(3, kHost)), kOther);
    Deliver(Message(LobbyMessage::PlaneChange, ChoiceBody(4, kHost)), kOther);
    EXPECT_EQ(kNewPlayerColour, Row(kHost).colour);
    EXPECT_EQ(0, Row(kHost).nation);
    EXPECT_EQ(kColourTable[2], Row(kOther).colour);

    Deliver(Message(LobbyMessage::NationChange, ChoiceBody(3, kOther)), kOther);
    EXPECT_EQ(3, Row(kOther).nation);
    // The third argument gives the size of the aircraft table, 12; the plane change also writes a
    // chat line about the sender.
    Deliver(Message(LobbyMessage::PlaneChange, ChoiceBody(4, kOther, 12)), kOther);
    EXPECT_EQ("OtherT394T154.", LastChatLine(lobby).text);
}

// A joining member hears the host's colour and nation before its first refresh lists the host:
// they wait for the refresh that lists their sender, and go when it does not.
TEST_F(LobbyTest, ChoicesHeardBeforeTheListShowsTheSenderWaitForTheRefresh) {
    // With no rows at all, the host's choices cannot be applied yet and are held back until a
    // refresh lists it.
    lobby.state.players.clear();
    Deliver(Message(LobbyMessage::ColourChange, ChoiceBody(3, kHost)), kHost);
    // Two colours from the same sender: only the later one, 6, survives to the refresh.
    Deliver(Message(LobbyMessage::ColourChange, ChoiceBody(6, kHost)), kHost);
    Deliver(Message(LobbyMessage::NationChange, ChoiceBody(2, kHost)), kHost);
    Deliver(Message(LobbyMessage::ColourChange, ChoiceBody(1, kOther)), kOther);

    calls.players = {PlayerRecord(kHost), PlayerRecord(kMe)};
    // This refresh lists kHost and kMe but not kOther, so the host's held choices are applied and
    // kOther's colour 1 is dropped.
    lobby.RefreshLobbyPlayers();
    EXPECT_EQ(kColourTable[6], Row(kHost).colour);
    EXPECT_EQ(2, Row(kHost).nation);
    EXPECT_EQ(kNewPlayerColour, Row(kMe).colour);

    // kOther was not listed by that refresh: what it said is forgotten.
    calls.players.push_back(PlayerRecord(kOther));
    // Now kOther is listed but its earlier colour was already forgotten, so its row gets the new
    // player's colour.
    lobby.RefreshLobbyPlayers();
    EXPECT_EQ(kColourTable[6], Row(kHost).colour);
    EXPECT_EQ(kNewPlayerColour, Row(kOther).colour);

    // Leaving forgets choices not yet applied too.
    lobby.state.players = {{"Host", kHost}};
    Deliver(Message(LobbyMessage::NationChange, ChoiceBody(3, kOther)), kOther);
    // LeaveGame discards kOther's held nation, so the refresh after it gives kOther's row nation
    // 0.
    lobby.LeaveGame();
    lobby.RefreshLobbyPlayers();
    EXPECT_EQ(0, Row(kOther).nation);
}

TEST_F(LobbyTest, IndicesOutsideTheirRangesAreDropped) {
    // Each of these values lies just past what other tests accept (colour 6, nation 3, plane 11 of
    // a table of 12), so each is dropped.
    Deliver(Message(LobbyMessage::ColourChange, ChoiceBody(7, kOther)), kOther);
    Deliver(Message(LobbyMessage::NationChange, ChoiceBody(4, kOther)), kOther);
    Deliver(Message(LobbyMessage::PlaneChange, ChoiceBody(12, kOther)), kOther);
    // A chat line that starts with colour 9 is dropped whole, leaving the last chat line empty.
    Deliver(Text(LobbyMessage::TextMessage, " 9Other : hi"), kOther);
    EXPECT_EQ(kNewPlayerColour, Row(kOther).colour);
    EXPECT_EQ(0, Row(kOther).nation);
    EXPECT_EQ("", LastChatLine(lobby).text);

    // Only three values exist for option 0 (indices 0 to 2), so value 3 is refused and the current
    // value stays 1.
    database.optionTable = {{0, "A", "a", "0", 1, 0, {"0", "1", "2"}, false}};
    Bytes state(38, 0);
    state[4] = 3;  // option 0: value 3 of three values
    Deliver(Message(LobbyMessage::UpdateState, state), kHost);
    EXPECT_EQ(1, database.optionTable[0].current);
}

TEST_F(LobbyTest, ChatLinesShowInTheSendersColour) {
    // The number in front of the sender's name chooses the colour of the line, and only the text
    // after it is shown.
    Deliver(Text(LobbyMessage::TextMessage, " 3Bob : hi"), kOther);
    EXPECT_EQ("Bob : hi", LastChatLine(lobby).text);
    EXPECT_EQ(kColourTable[3], LastChatLine(lobby).colour);

    lobby.state.playerName = "Bob";
    lobby.state.colour = 3;
    // The line goes out with the colour prefix and " : ", while the local copy shows the name
    // followed by ": ".
    lobby.SendChat("hi");
    EXPECT_EQ(Text(LobbyMessage::TextMessage, " 3Bob : hi"), calls.LastSent());
    EXPECT_EQ("Bob: hi", LastChatLine(lobby).text);
    EXPECT_EQ(kColourTable[3], LastChatLine(lobby).colour);
}

TEST_F(LobbyTest, UpdateStateAppliesTheTableAndMovesANationTheTeamsRefuse) {
    database.optionTable.resize(10);
    for (auto& option : database.optionTable) option.choices = {"0", "1", "2"};
    // The last field marks TEAMS as special; its two values list which nations play together.
    database.optionTable[9] = {1, "TEAMS", "Teams", "1", 0, 0, {"UKUS", "GEIT"}, true};
    lobby.state.nation = 1;
    Bytes state(38, 0);
    // Bytes from offset 4 hold one value per option for 16 slots; all become 1, except option 0,
    // which becomes 2.
    for (std::size_t j = 0; j < 16; ++j) state[4 + j] = 1;
    state[4 + 0] = 2;
    Deliver(Message(LobbyMessage::UpdateState, state), kHost);
    EXPECT_EQ(2, database.optionTable[0].current);
    EXPECT_EQ(1, database.optionTable[9].current);  // TEAMS now GEIT
    EXPECT_EQ(10u, database.optionTable.size());
    // Nation 1 is not accepted under the new TEAMS value, so the member moves itself to nation 2,
    // stores it in the view settings and announces the move with its own identifier.
    EXPECT_EQ(2, lobby.state.nation);
    EXPECT_EQ(2, view.settings["nationality"]);
    EXPECT_EQ(ChoiceBody(2, kMe), Bytes(calls.LastSent().begin() + 2, calls.LastSent().end()));
}

TEST_F(LobbyTest, PlaneExcludeStateKeepsOrReplacesTheAircraftAndAnswers) {
    lobby.state.plane = 3;
    Bytes allowed(12, 0);
    // Byte i of the 12-byte body allows aircraft i; here aircraft 3, 5 and 7 are allowed.
    allowed[3] = allowed[5] = allowed[7] = 1;
    Deliver(Message(LobbyMessage::PlaneExcludeState, allowed), kHost);
    EXPECT_EQ(3, lobby.state.plane);
    // Even when the aircraft is kept, the member answers with its current plane.
    EXPECT_EQ(Message(LobbyMessage::PlaneChange, ChoiceBody(3, kMe, 12)), calls.LastSent());

    allowed[3] = 0;
    // Aircraft 3 is no longer allowed, so the member switches to 5, saves it, writes a chat line
    // and announces the change.
    Deliver(Message(LobbyMessage::PlaneExcludeState, allowed), kHost);
    EXPECT_EQ(5, lobby.state.plane);
    EXPECT_EQ(5, view.settings["aircraft"]);
    EXPECT_EQ("T393T155.", LastChatLine(lobby).text);
    EXPECT_EQ(Message(LobbyMessage::PlaneChange, ChoiceBody(5, kMe, 12)), calls.LastSent());
}

TEST_F(LobbyTest, CloseAndStartFromTheHostEndTheSession) {
    database.optionTable = {{0, "A", "a", "0", 1, 0, {"0", "1"}, false}};
    Bytes player(kPlayerInfoSize, 0);
    // Three zero-filled player records make the refresh count three players, which Start copies
    // into the game info.
    calls.players = {player, player, player};
    network.RefreshPlayerList();
    Deliver(Message(LobbyMessage::Start), kHost);
    EXPECT_EQ(0, lobby.state.mode);
    // The option string is built from the option table at start: name, current value, comma.
    EXPECT_EQ("A 1,", view.optionString);
    EXPECT_EQ(3, GetInt32(network.netGameInfo, kNetGamePlayerCount.offset));

    // Start already ended the session, so the test puts the lobby back into a game before checking
    // Close.
    lobby.state.network = -1;
    lobby.SetPhase(LobbyPhase::Member);
    Deliver(Message(LobbyMessage::Close), kHost);
    EXPECT_EQ(0, lobby.state.mode);
    EXPECT_EQ(LobbyView::SessionEnd::Closed, view.ended);
    EXPECT_EQ("T381", LastChatLine(lobby).text);
}

TEST_F(LobbyTest, MessagesWaitWhileBrowsing) {
    lobby.SetPhase(LobbyPhase::Browsing);
    // While browsing, the message is not consumed and stays in the incoming queue.
    Deliver(Text(LobbyMessage::Kick, NumberText(kMe)), kHost);
    EXPECT_EQ(1u, calls.incoming.size());
}

TEST_F(LobbyTest, TheHostAnswersAJoinAndTheHostIdRequest) {
    lobby.SetPhase(LobbyPhase::HostOpen);
    lobby.state.colour = 4;
    lobby.state.nation = 2;
    // A join ping followed by a request for the host's identifier from a member; the host answers
    // both.
    Deliver(Message(LobbyMessage::PingHost), kOther);
    Deliver(Message(LobbyMessage::RequestHostId), kOther);
    // The end of an empty chat history goes first.
    EXPECT_EQ((std::vector<int>{16, 6, 15, 11, 7, 9}), SentKinds());
    // The host answers with its own local identifier, kMe, as text.
    EXPECT_EQ(Text(LobbyMessage::HostId, " 1234"), calls.LastSent());
    // The player's name sits at bytes 22 and 23 of the second message sent.
    EXPECT_EQ("Me", std::string(calls.sent[1].begin() + 22, calls.sent[1].begin() + 24));
}

TEST_F(LobbyTest, AChatLineOfOneHundredFiftyCharactersFillsThreeLines) {
    ChatPanel chat;
    // The panel keeps seven lines: the 150 characters wrap into 63, 63 and 24, so of the ten lines
    // the three oldest go and "old 3" comes first.
    for (int i = 0; i < 7; ++i) chat.Add("old " + std::to_string(i), kLightGrey);
    chat.Add(std::string(150, 'x'), kColourTable[1]);
    EXPECT_EQ("old 3", chat.lines()[0].text);
    EXPECT_EQ(std::string(63, 'x'), chat.lines()[4].text);
    EXPECT_EQ(std::string(24, 'x'), chat.lines()[6].text);
    EXPECT_EQ(kColourTable[1], chat.lines()[6].colour);
}

TEST(PlainFileNameTest, OnlyNamesOfFilesInOneFolder) {
    // Only names without a folder, drive, "..", tab or special dot are plain; "." and the empty
    // name fail too.
    for (const char* name : {"channel_duel.msn", "a b.msn", "x..msn", "/etc/passwd", "..\\x.msn", "dir/x.msn",
                             "C:x.msn", "a\tb.msn", ".", ""}) {
        const std::string_view text(name);
        const bool plain = text == "channel_duel.msn" || text == "a b.msn";
        EXPECT_EQ(plain, IsPlainFileName(text)) << name;
    }
}

class JoinTest : public LobbyTest {
protected:
    testing::TempDir dir;

    void SetUp() override {
        LobbyTest::SetUp();
        lobby.SetPhase(LobbyPhase::Browsing);
        lobby.state.players.clear();
        lobby.state.colour = 3;
        lobby.state.nation = 1;
        calls.localId = kMe;
        // The game database contains a welcome text, so a successful join can show it in the chat.
        dir.Write("duel.gdb", "ENGLISHWELCOME,\"Welcome, pilots\",END\n");
    }

    // Builds a single listed session record whose mission field holds the given name, then
    // refreshes the games.
    void OfferSession(std::string_view mission) {
        Bytes record(kSessionInfoSize, 0);
        std::copy(mission.begin(), mission.end(), record.begin() + kSessionMission.offset);
        PutInt32(record, kSessionListed.offset, 1);
        calls.sessions = {record};
        lobby.RefreshGames();
    }

    MissionLookup Lookup() {
        return [this](std::string_view mission) -> std::optional<MissionFacts> {
            // Only "duel.msn" is known; every other mission returns nothing.
            if (mission != "duel.msn") return std::nullopt;
            return MissionFacts{dir / "duel.gdb", "Duel"};
        };
    }
};

TEST_F(JoinTest, JoiningSendsTheJoinMessagesInOrder) {
    OfferSession("duel.msn");
    ASSERT_EQ(Lobby::JoinResult::Joined, lobby.JoinGame(0, Lookup()));
    EXPECT_EQ(1, lobby.state.mode);
    EXPECT_EQ(kMe, lobby.state.networklocalid);
    // A join sends its five messages in this fixed order, with the colour message third and the
    // joined message, which carries the player name, last.
    EXPECT_EQ((std::vector<int>{4, 10, 7, 11, 13}), SentKinds());
    EXPECT_EQ(Message(LobbyMessage::ColourChange, ChoiceBody(3, kMe)), calls.sent[2]);
    EXPECT_EQ(Text(LobbyMessage::JoinedSession, "Me"), calls.sent[4]);
    // The welcome comes right after the join's messages, before the host has said anything.
    EXPECT_EQ("Welcome, pilots", LastChatLine(lobby).text);
    EXPECT_EQ("duel.msn", GetText(std::span(network.netGameInfo).subspan(kNetGameMission.offset, 64)));
}

TEST_F(JoinTest, AGameThatCannotBeJoinedHereLeavesTheLobbyBrowsing) {
    struct Case {
        const char* mission;
        Lobby::JoinResult result;
    };
    for (const Case& c :
         {Case{"", Lobby::JoinResult::NotJoinable}, Case{"../duel.msn", Lobby::JoinResult::CannotJoin},
          Case{"missions/duel.msn", Lobby::JoinResult::CannotJoin}, Case{"other.msn", Lobby::JoinResult::CannotJoin}}) {
        // Each bad mission name is refused before anything is sent: an empty name is not joinable,
        // and a name with a path or an unknown mission cannot be joined.
        OfferSession(c.mission);
        EXPECT_EQ(c.result, lobby.JoinGame(0, Lookup())) << c.mission;
        EXPECT_EQ(0, lobby.state.mode);
        EXPECT_TRUE(calls.sent.empty());
    }
    OfferSession("duel.msn");
    calls.joinResult = 0;
    EXPECT_EQ(Lobby::JoinResult::JoinFailed, lobby.JoinGame(0, Lookup()));
    // Only session 0 exists, so index 1 is not joinable.
    EXPECT_EQ(Lobby::JoinResult::NotJoinable, lobby.JoinGame(1, Lookup()));
    calls.joinResult = 1;
    // A database containing a CUSTOM entry makes the join succeed at first and then fail, so the
    // session already joined is closed again.
    dir.Write("duel.gdb", "CUSTOM,A,a,REAL\nEND\n");
    EXPECT_EQ(Lobby::JoinResult::CannotJoin, lobby.JoinGame(0, Lookup()));
    EXPECT_EQ(1, calls.closes);  // the joined session is left again
    EXPECT_EQ(0, lobby.state.mode);
}

TEST_F(LobbyTest, LockingPassesAtMostTwoPlayers) {
    for (const auto& [table, limit] :
         {std::pair{std::vector<OptionDef>{{1, "PLAYERS", "Players", "0", 1, 0, {"4", "8"}, true}}, 2},
          std::pair{std::vector<OptionDef>{}, 0}}) {
        database.optionTable = table;
        calls.sessionLongs.clear();
        lobby.SetPhase(LobbyPhase::HostOpen);
        lobby.Lock();
        EXPECT_FALSE(lobby.state.unlocked);
        // Locking writes two session values: the first pair is always {1, 1}, and the second
        // carries 2 with a PLAYERS option and 0 with an empty table.
        EXPECT_EQ((std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {-6, limit}}), calls.sessionLongs);
    }
    database.optionTable = {{1, "PLAYERS", "Players", "0", 1, 0, {"4", "8"}, true}};
    // After locking, options can no longer be cycled.
    EXPECT_FALSE(lobby.CycleOptionValue(0));  // frozen once locked
}

}  // namespace
}  // namespace altavex
