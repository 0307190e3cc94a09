// The session layer's message buffer and arrays: the byte layouts of every message kind and
// what a receive leaves in the buffer.
#include <gtest/gtest.h>

#include <string>

#include "fake_sessions.h"
#include "net/lobby_messages.h"
#include "net/network.h"
#include "base/number_text.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::FakeSessions;

// Each test gets a fresh FakeSessions and a Network over it. Receive queues bytes as an incoming
// message from a sender (77 unless given) for the next ReceiveMessage to take.
class SessionLayerTest : public ::testing::Test {
protected:
    FakeSessions calls;
    // Members are built in declaration order, so calls exists before network is constructed with
    // it.
    Network network{calls};

    void Receive(Bytes bytes, std::int32_t sender = 77) { calls.incoming.push_back({sender, std::move(bytes)}); }
};

TEST_F(SessionLayerTest, TextMessagesSendTheKindAndTheTextWithoutItsZero) {
    // An empty text sends only the two header bytes: a zero, then the kind, which is 2 for Start
    // here.
    network.SendTextMessage(LobbyMessage::Start, "");
    EXPECT_EQ((Bytes{0, 2}), calls.LastSent());

    // NumberText puts a blank before the digits, so 1234 becomes " 1234".
    network.SendTextMessage(LobbyMessage::Kick, NumberText(1234));
    EXPECT_EQ((Bytes{0, 1, ' ', '1', '2', '3', '4'}), calls.LastSent());
    // Identifiers with the high bit set travel as negative numbers.
    network.SendTextMessage(LobbyMessage::HostId, NumberText(static_cast<std::int32_t>(0x80000005u)));
    // 0x80000005 is 2147483653 unsigned, which as int32 is 2147483653 - 4294967296 = -2147483643.
    // Two header bytes plus eleven characters give 13; the length is passed because the string
    // starts with a zero byte.
    EXPECT_EQ(std::string("\x00\x09-2147483643", 13), std::string(calls.LastSent().begin(), calls.LastSent().end()));

    // 261 text bytes plus the two header bytes give 263, the longest message. The buffer still
    // holds a zero after them at index 263.
    network.SendTextMessage(LobbyMessage::TextMessage, std::string(261, 'x'));
    ASSERT_EQ(263u, calls.LastSent().size());
    EXPECT_EQ(0, network.messageBuffer[263]);
    // Longer texts are cut to what fits behind the two header bytes.
    network.SendTextMessage(LobbyMessage::TextMessage, std::string(300, 'x'));
    // 300 characters are cut to the same 261, so the message stays 263 bytes.
    EXPECT_EQ(263u, calls.LastSent().size());
}

TEST_F(SessionLayerTest, ByteMessagesSendTheWholeArrayZerosIncluded) {
    // The zero after the identifier is sent too, so the message is 8 bytes and not cut at the
    // first zero.
    network.SendByteMessage(LobbyMessage::ColourChange, ChoiceBody(3, 0x01020304));
    //                   kind  colour  identifier, little-endian  0
    EXPECT_EQ((Bytes{0, 7, 3, 0x04, 0x03, 0x02, 0x01, 0}), calls.LastSent());

    // -2 goes out as FE FF FF FF. With 12 the body is 12 bytes, so seven zeros follow the
    // identifier and the message is 14 bytes.
    network.SendByteMessage(LobbyMessage::PlaneChange, ChoiceBody(5, -2, 12));
    EXPECT_EQ((Bytes{0, 14, 5, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0}), calls.LastSent());

    AircraftFlags allowed{};
    allowed[0] = allowed[5] = allowed[11] = true;
    // One byte per aircraft flag, 1 where allowed. Flags 0, 5 and 11 set give ones at body
    // positions 0, 5 and 11 of 12.
    network.SendByteMessage(LobbyMessage::PlaneExcludeState, PlaneExcludeBody(allowed));
    EXPECT_EQ((Bytes{0, 15, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}), calls.LastSent());
}

// Layout traced by the checks: header 0,6; identifier in bytes 2..5; the 16 options in 6..21 (byte
// 21 is options[15]); the name in 22..37; two zero bytes at 38 and 39.
TEST_F(SessionLayerTest, GameStateTakesFortyBytes) {
    GameState state;
    state.id = 0;
    for (std::uint8_t j = 0; j < 16; ++j) state.options[j] = j;
    state.name = "Ann";
    network.SendGameState(state);
    const Bytes sent = calls.LastSent();
    ASSERT_EQ(40u, sent.size());
    EXPECT_EQ((Bytes{0, 6, 0, 0, 0, 0}), Bytes(sent.begin(), sent.begin() + 6));
    EXPECT_EQ(15, sent[21]);
    EXPECT_EQ("Ann             ", std::string(sent.begin() + 22, sent.begin() + 38));  // blank-padded
    EXPECT_EQ((Bytes{0, 0}), Bytes(sent.begin() + 38, sent.end()));

    // An empty name is not blank-padded: bytes 22 to the end are all 18 zeros.
    state.name.clear();
    network.SendGameState(state);
    EXPECT_EQ(Bytes(18, 0), Bytes(calls.LastSent().begin() + 22, calls.LastSent().end()));

    Receive(calls.LastSent());
    // ReceiveMessage returns 2 for a lobby message, whose first byte is zero.
    ASSERT_EQ(2, network.ReceiveMessage());
    GameState read = network.ReadGameState();
    EXPECT_EQ(state.options, read.options);
    EXPECT_EQ(0, read.colour);
    EXPECT_EQ(0, read.nation);
}

TEST_F(SessionLayerTest, ReceivingFillsTheBufferAndTellsLobbyMessagesFromOthers) {
    // With nothing queued the result is -1.
    EXPECT_EQ(-1, network.ReceiveMessage());

    // A full-length message still leaves the zero at index 263 behind its bytes.
    Bytes full(263, 'a');
    full[0] = 0;
    full[1] = 8;
    Receive(full, -5);
    EXPECT_EQ(2, network.ReceiveMessage());
    EXPECT_EQ(-5, network.MessageSender());
    EXPECT_EQ(0, network.messageBuffer[263]);

    // A first byte other than zero marks a message that is not for the lobby, and the result is 0.
    Receive({1, 8, 'x'});
    EXPECT_EQ(0, network.ReceiveMessage());
}

TEST_F(SessionLayerTest, TextBodiesStopAtTheFirstZeroByte) {
    // Bytes after the first zero ("xyz") are not part of the text.
    Receive({0, 12, 'A', 'n', 'n', 0, 'x', 'y', 'z'});
    ASSERT_EQ(2, network.ReceiveMessage());
    EXPECT_EQ("Ann", ReadTextBody(network.messageBuffer));

    // After the leading blank the digit 3 gives the colour. The rest, up to the zero, is the chat
    // line.
    Receive({0, 8, ' ', '3', 'B', 'o', 'b', ' ', ':', ' ', 'h', 'i', 0, 'z'});
    ASSERT_EQ(2, network.ReceiveMessage());
    const ChatMessage chat = ReadChatMessage(network.messageBuffer);
    EXPECT_EQ(3, chat.colour);
    EXPECT_EQ("Bob : hi", chat.line);
}

TEST_F(SessionLayerTest, SessionNamesKeepAllTheirBytesAndSurviveAnEmptyListing) {
    // A session name takes 64 bytes. The 'm' at index 64 lies past it and must not appear in the
    // name.
    Bytes record(kSessionInfoSize, 0);
    std::fill(record.begin(), record.begin() + 64, 'n');  // 64 characters, no zero byte
    record[64] = 'm';
    calls.sessions = {record};
    network.RefreshSessionList();
    EXPECT_EQ(1, network.sessionCount);
    EXPECT_EQ(std::string(64, 'n'), network.sessionNames[0]);

    // A zero byte inside the name stays as a character, so the name keeps its 64 bytes.
    record[1] = 0;
    calls.sessions = {record};
    network.RefreshSessionList();
    EXPECT_EQ(64u, network.sessionNames[0].size());  // zeros are characters until a user cuts them
    EXPECT_EQ('\0', network.sessionNames[0][1]);

    // A listing result of 0 sets the count to zero but leaves the names read before.
    calls.listResult = 0;
    network.RefreshSessionList();
    EXPECT_EQ(0, network.sessionCount);
    EXPECT_EQ(64u, network.sessionNames[0].size());
}

TEST_F(SessionLayerTest, HostingMarksTheHostUnknownAndStartFillsAtMostSixtyFourSlots) {
    calls.localId = 42;
    network.HostSession("duel.msn", "Ann's game - Duel", "Ann");
    // Right after hosting, the host's identifier is -1, while the local one comes from the session
    // calls.
    EXPECT_EQ(-1, network.HostId());
    EXPECT_EQ(42, network.LocalId());

    // 70 players with identifiers 1000 to 1069, more than the slots hold.
    for (int i = 0; i < 70; ++i) {
        Bytes player(kPlayerInfoSize, 0);
        PutInt32(player, 0, 1000 + i);
        player[4] = 'P';
        calls.players.push_back(player);
    }
    network.RefreshPlayerList();
    EXPECT_EQ(70, network.playerCount);
    network.FillPlayerSlots();
    // FillPlayerSlots writes at most 64 players, so slot 63 holds player 63, whose identifier is
    // 1063.
    EXPECT_EQ(64, GetInt32(network.netGameInfo, kNetGamePlayerCount.offset));
    EXPECT_EQ(1063, GetInt32(network.netGameInfo, kNetGamePlayerSlots.offset + 63 * kPlayerInfoSize));
    // The local identifier is unchanged, so writing 64 slots did not run into it.
    EXPECT_EQ(42, network.LocalId());  // the slots end before the local identifier
}

}  // namespace
}  // namespace altavex
