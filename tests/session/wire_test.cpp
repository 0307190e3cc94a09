// What one support library says to another: every decoder takes exactly its layout and nothing
// else, so a malformed, short, long or foreign datagram or packet is dropped.
#include <gtest/gtest.h>

#include "support/net/wire.h"

namespace altavex::wire {
namespace {

TEST(WireTest, DiscoveryDatagramsRoundTripAndAnythingElseIsRefused) {
    // A value with eight distinct bytes round-trips, so a byte dropped or out of order would show.
    EXPECT_EQ(0x1122334455667788u, DecodeQuery(EncodeQuery(0x1122334455667788u)));
    // A query is padded to its answer's size with zeros, and only so.
    Bytes query = EncodeQuery(5);
    // The query comes out at the answer's length too, so length alone does not tell them apart and
    // each decoder must check the contents.
    EXPECT_EQ(153u, query.size());
    EXPECT_FALSE(DecodeQuery(std::span(query).first(14)));  // the short query of old
    // One nonzero byte in the padding is enough for refusal.
    query.back() = 1;
    EXPECT_FALSE(DecodeQuery(query));
    Answer answer{7, 9, 27641, true, {}, {}};
    // The first name byte and the last mission byte are set so that a field cut or shifted by one
    // byte fails the round trip.
    answer.name[0] = 'A';
    answer.mission[63] = 'z';
    Bytes bytes = EncodeAnswer(answer);
    EXPECT_EQ(153u, bytes.size());
    const auto decoded = DecodeAnswer(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(9u, decoded->token);
    EXPECT_EQ(27641, decoded->port);
    EXPECT_EQ('z', decoded->mission[63]);

    EXPECT_FALSE(DecodeQuery(bytes));  // an answer is no query
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeAnswer(longer));
    EXPECT_FALSE(DecodeAnswer(std::span(bytes).first(152)));
    Bytes foreign = bytes;
    // A changed leading byte makes the datagram foreign.
    foreign[0] = 'X';
    EXPECT_FALSE(DecodeAnswer(foreign));
    Bytes newer = bytes;
    // One above kVersion in byte 4 is refused.
    newer[4] = kVersion + 1;
    EXPECT_FALSE(DecodeAnswer(newer));
}

TEST(WireTest, PlayerListsHoldAtMost128PlayersAndTheirExactLength) {
    // Ids run from -5 to 124; the encoder keeps the first 128, so the last decoded id is 127 - 5 =
    // 122.
    std::vector<PlayerEntry> players(130);
    for (std::size_t i = 0; i < players.size(); ++i) players[i].id = static_cast<std::int32_t>(i) - 5;
    const Bytes bytes = EncodePlayerList(-5, players);
    const auto list = DecodePlayerList(bytes);
    ASSERT_TRUE(list);
    EXPECT_EQ(-5, list->host);
    EXPECT_EQ(128u, list->players.size());
    EXPECT_EQ(122, list->players.back().id);

    Bytes lying = bytes;
    lying[5] = 129;  // claims more players than it holds
    EXPECT_FALSE(DecodePlayerList(lying));
    // One byte short is refused too: the list must be exactly its count's length.
    EXPECT_FALSE(DecodePlayerList(std::span(bytes).first(bytes.size() - 1)));
}

TEST(WireTest, MessagesCarryOneTo263Bytes) {
    // Both ends of the range: an empty message and 264 bytes are refused at encoding, while 263
    // passes.
    EXPECT_FALSE(EncodeSend({}));
    EXPECT_FALSE(EncodeSend(Bytes(264, 1)));
    const auto send = EncodeSend(Bytes(263, 1));
    ASSERT_TRUE(send);
    EXPECT_EQ(Bytes(263, 1), DecodeSend(*send));
    Bytes tooLong = *send;
    // One byte past a valid send packet is refused on decoding as well.
    tooLong.push_back(1);
    EXPECT_FALSE(DecodeSend(tooLong));

    // A negative sender identifier survives the round trip.
    const auto deliver = EncodeDeliver(-3, Bytes{0, 8, 'x'});
    ASSERT_TRUE(deliver);
    const auto delivery = DecodeDeliver(*deliver);
    ASSERT_TRUE(delivery);
    EXPECT_EQ(-3, delivery->sender);
    EXPECT_EQ((Bytes{0, 8, 'x'}), delivery->message);
    EXPECT_FALSE(DecodeDeliver(std::span(*deliver).first(5)));
    // The kind byte is checked: an encoded Welcome is not read as a PlayerId.
    EXPECT_FALSE(DecodeIdentifier(Kind::PlayerId, EncodeIdentifier(Kind::Welcome, 4)));
    EXPECT_FALSE(DecodeHello(Bytes{static_cast<std::uint8_t>(Kind::Hello), kVersion, 1}));
}

TEST(WireTest, ASeatTokenRidesOnCreatePlayerAndPlayerIdOnlyWhole) {
    SeatToken seat{};
    seat[0] = 0xA1;
    seat[15] = 0x5E;
    FixedName name{};
    name[0] = 'B';
    // Without a seat token the decoded seat is empty.
    const auto bare = DecodeCreatePlayer(EncodeCreatePlayer({name, std::nullopt}));
    ASSERT_TRUE(bare);
    EXPECT_EQ(name, bare->name);
    EXPECT_FALSE(bare->seat);
    const auto seated = DecodeCreatePlayer(EncodeCreatePlayer({name, seat}));
    ASSERT_TRUE(seated);
    EXPECT_EQ(seat, seated->seat);

    // A negative identifier and the token come back together.
    const auto given = DecodePlayerId(EncodePlayerId({-7, seat}));
    ASSERT_TRUE(given);
    EXPECT_EQ(-7, given->id);
    EXPECT_EQ(seat, given->seat);
    // A host that gives no token is still understood.
    EXPECT_EQ(9, DecodePlayerId(EncodeIdentifier(Kind::PlayerId, 9))->id);

    // Anything between or beyond the two lengths is a cut or padded packet.
    const Bytes create = EncodeCreatePlayer({name, seat});
    const Bytes id = EncodePlayerId({1, seat});
    for (const std::size_t size : {std::size_t{36}, std::size_t{38}, std::size_t{52}, std::size_t{54}}) {
        // Each cut copies at most the whole packet and then pads with zeros to size, so sizes past
        // its end are padded packets.
        Bytes cut(create.begin(), create.begin() + static_cast<std::ptrdiff_t>(std::min(size, create.size())));
        cut.resize(size);
        EXPECT_FALSE(DecodeCreatePlayer(cut)) << size;
    }
    for (const std::size_t size : {std::size_t{4}, std::size_t{6}, std::size_t{20}, std::size_t{22}}) {
        Bytes cut(id.begin(), id.begin() + static_cast<std::ptrdiff_t>(std::min(size, id.size())));
        cut.resize(size);
        EXPECT_FALSE(DecodePlayerId(cut)) << size;
    }
    EXPECT_EQ(RefusedReason::Banned, DecodeRefused(EncodeRefused(RefusedReason::Banned)));
    // The reason byte is required: the bare Refused kind alone decodes to nothing.
    EXPECT_FALSE(DecodeRefused(Bytes{static_cast<std::uint8_t>(Kind::Refused)}));
}

}  // namespace
}  // namespace altavex::wire
