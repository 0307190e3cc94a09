// The order in which the lobby does things where the order shows: what a kick or a close keeps,
// the welcome against the host's history, a START behind a history, a nation click and a lock
// against the screen's own steps, a listing that a player's step overtakes, and choices out of
// range on entering.
#include <gtest/gtest.h>

#include "base/number_text.h"
#include "browsing_lobby.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

using testing::Bytes;
using testing::kHost;
using testing::kMe;
using testing::kOther;
using testing::Message;
using testing::Text;

class LobbyOrderTest : public testing::BrowsingLobbyTest {
protected:
    void SetUp() override {
        calls.localId = kMe;
        BrowsingLobbyTest::SetUp();
    }
    MissionLookup Lookup() {
        return [this](std::string_view) -> std::optional<MissionFacts> { return MissionFacts{dir / "duel.gdb", "Duel"}; };
    }
    void Join() {
        lobby.JoinGame(0, Lookup());
        worker.RunAll();
        ASSERT_EQ(LobbyPhase::Member, lobby.state.phase);
    }
    void Deliver(Bytes bytes, std::int32_t sender = kHost) {
        calls.incoming.push_back({sender, std::move(bytes)});
        lobby.HandleNextMessage();
        worker.RunAll();
    }
    std::vector<std::string> ChatTexts() const {
        std::vector<std::string> texts;
        for (const ChatPanel::Line& line : lobby.chat.lines()) texts.push_back(line.text);
        return texts;
    }
};

// Only leaving gives every aircraft back: after a kick or a close the list keeps the host's set.
TEST_F(LobbyOrderTest, OnlyLeavingGivesEveryAircraftBack) {
    struct Case {
        const char* how;
        std::function<void()> end;
        std::size_t allowed;
    };
    const std::vector<Case> cases = {
        {"kick", [this] { Deliver(Text(LobbyMessage::Kick, NumberText(kMe))); }, 2},
        {"close", [this] { Deliver(Message(LobbyMessage::Close)); }, 2},
        {"leave", [this] { lobby.LeaveGame(); }, kAircraftCount},
    };
    for (const Case& c : cases) {
        worker.RunAll();
        Join();
        Bytes excluded(kAircraftCount, 0);
        excluded[3] = excluded[5] = 1;
        Deliver(Message(LobbyMessage::PlaneExcludeState, excluded));
        ASSERT_EQ((std::vector<int>{3, 5}), lobby.AllowedAircraft()) << c.how;
        c.end();
        worker.RunAll();
        EXPECT_EQ(LobbyPhase::Browsing, lobby.state.phase) << c.how;
        EXPECT_EQ(c.allowed, lobby.AllowedAircraft().size()) << c.how;
    }
}

// The welcome shows right after the join's messages; the host's history goes above it when it
// comes, and all of it is read in one tick with the message behind it.
TEST_F(LobbyOrderTest, TheWelcomeComesAtOnceAndTheHistoryGoesAboveItWithoutDelayingAStart) {
    Join();
    EXPECT_EQ(13, calls.sent.back().at(1));  // JOINEDSESSION, then the welcome
    EXPECT_EQ("Welcome, pilots", lobby.chat.lines().back().text);
    Deliver(Text(LobbyMessage::JoinedSession, "Cy"), kOther);
    for (int i = 0; i < 7; ++i)
        calls.incoming.push_back(
            {kHost, Message(LobbyMessage::ChatHistory, ChatHistoryBody(kMe, 4, "Ann: line " + std::to_string(i)))});
    calls.incoming.push_back({kHost, Message(LobbyMessage::ChatHistory, ChatHistoryBody(kMe, 0, ""))});
    calls.incoming.push_back({kHost, Message(LobbyMessage::Start)});
    lobby.HandleNextMessage();
    worker.RunAll();
    EXPECT_EQ(LobbyPhase::Starting, lobby.state.phase);  // one tick, not nine
    const std::vector<std::string> chat = ChatTexts();
    // The seven lines: the newest history lines above the welcome and what followed it.
    EXPECT_EQ((std::vector<std::string>{"\u00B7 Ann: line 3", "\u00B7 Ann: line 4", "\u00B7 Ann: line 5",
                                        "\u00B7 Ann: line 6", "Welcome, pilots", "Cy T383", "Starting game"}),
              chat);
    EXPECT_EQ(kColourTable[4], lobby.chat.lines()[3].colour);
}

// A nation click: the flag, then the screen's click, then the setting, the message and the row.
// A lock: closed to newcomers, then the screen's pictures, then the chat line.
TEST_F(LobbyOrderTest, TheScreensStepsComeWhereTheyBelong) {
    bool clicked = false;
    lobby.NextNation([&] {
        clicked = true;
        EXPECT_EQ("nation", view.events.back());
        EXPECT_FALSE(view.settings.contains("nationality"));
        EXPECT_EQ(0u, worker.Pending());
    });
    EXPECT_TRUE(clicked);
    EXPECT_EQ(2, view.settings.at("nationality"));
    EXPECT_EQ(1u, worker.Pending());

    lobby.HostGame("duel.msn", {dir / "duel.gdb", "Duel"});
    worker.RunAll();
    bool pictures = false;
    lobby.Lock([&] {
        pictures = true;
        EXPECT_FALSE(lobby.state.unlocked);
        EXPECT_NE("T138", lobby.chat.lines().back().text);
    });
    EXPECT_TRUE(pictures);
    EXPECT_EQ("T138", lobby.chat.lines().back().text);
}

// A listing under way is no reason to refuse hosting, another provider or another listing: the
// step overtakes it and its late answer is dropped.
TEST_F(LobbyOrderTest, APendingListingIsOvertakenNotWaitedFor) {
    struct Case {
        const char* step;
        std::function<void()> take;
        LobbyPhase after;
    };
    const std::vector<Case> cases = {
        {"host", [this] { lobby.HostGame("duel.msn", {dir / "duel.gdb", "Duel"}); }, LobbyPhase::HostOpen},
        {"refresh", [this] { lobby.RefreshGames(); }, LobbyPhase::Browsing},
        {"provider",
         [this] {
             lobby.OpenProvider(network.ListProviders().at(0).id);
             lobby.RefreshGames();
         },
         LobbyPhase::Browsing},
    };
    for (const Case& c : cases) {
        lobby.SetPhase(LobbyPhase::Browsing);
        calls.sessions = {testing::SessionRecord("Old game", "duel.msn")};
        lobby.RefreshGames();
        ASSERT_EQ(LobbyPhase::Listing, lobby.state.phase);
        EXPECT_TRUE(lobby.OutsideGame()) << c.step;
        const NetworkWorker::Done late = worker.RunWorkOnly();
        calls.sessions = {testing::SessionRecord("New game", "duel.msn")};
        c.take();
        late();
        worker.RunAll();
        EXPECT_EQ(c.after, lobby.state.phase) << c.step;
        if (c.after == LobbyPhase::Browsing) {
            ASSERT_EQ(1u, lobby.games().size()) << c.step;
            EXPECT_EQ("New game", lobby.games()[0].name) << c.step;
        }
    }
}

// A colour or nation out of range on entering is no choice: the screen is not told to show one.
TEST_F(LobbyOrderTest, ChoicesOutOfRangeOnEnteringLeaveTheSampleAndFlag) {
    struct Case {
        int colour, nation;
        std::vector<std::string> told;
        int colourAfter, nationAfter;
    };
    for (const Case& c : {Case{9, 7, {}, 3, 0}, Case{-1, 2, {"nation"}, 3, 2}, Case{5, 4, {"colour"}, 5, 0}}) {
        lobby.EnterLobby({"Me", 3, 1, 0});
        view.events.clear();
        lobby.EnterLobby({"Me", c.colour, c.nation, 0});
        std::vector<std::string> told;
        for (const std::string& event : view.events)
            if (event == "colour" || event == "nation") told.push_back(event);
        EXPECT_EQ(c.told, told) << c.colour << " " << c.nation;
        EXPECT_EQ(c.colourAfter, lobby.state.colour) << c.colour;
        EXPECT_EQ(c.nationAfter, lobby.state.nation) << c.nation;
    }
}

}  // namespace
}  // namespace altavex
