// The session layer's datagrams and packets (support/net/wire.h): every decoder takes any bytes
// without reading past them, and what it accepts is exactly what its encoder writes (a discovery
// answer's listed flag aside, which any non-zero byte sets).
#include <vector>

#include "fuzz/fuzz_check.h"
#include "support/net/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using namespace altavex::wire;
    using fuzz::Require;
    // A copy of exactly the input's size, so that any read past it is caught.
    const Bytes bytes(data, data + size);
    const std::span<const std::uint8_t> in(bytes);

    if (const auto nonce = DecodeQuery(in)) Require(EncodeQuery(*nonce) == bytes, "a query reads back");
    if (const auto answer = DecodeAnswer(in)) {
        Bytes normal = bytes;  // magic, version, kind, nonce, token, port, then the flag at 24
        normal[24] = answer->listed ? 1 : 0;
        Require(EncodeAnswer(*answer) == normal, "an answer reads back");
    }
    Require(PacketKind(in).has_value() == !bytes.empty(), "every packet but an empty one has a kind");
    if (const auto token = DecodeHello(in)) Require(EncodeHello(*token) == bytes, "a hello reads back");
    for (const Kind kind : {Kind::Welcome, Kind::PlayerId})
        if (const auto id = DecodeIdentifier(kind, in))
            Require(EncodeIdentifier(kind, *id) == bytes, "an id reads back");
    if (const auto name = DecodeCreatePlayer(in)) Require(EncodeCreatePlayer(*name) == bytes, "a name reads back");
    if (const auto list = DecodePlayerList(in)) {
        Require(list->players.size() <= kMaxListedPlayers, "at most 128 players");
        Require(EncodePlayerList(list->host, list->players) == bytes, "a player list reads back");
    }
    if (const auto message = DecodeSend(in)) {
        Require(!message->empty() && message->size() <= kMaxMessage, "a message of 1 to 263 bytes");
        Require(EncodeSend(*message) == bytes, "a send reads back");
    }
    if (const auto delivery = DecodeDeliver(in)) {
        Require(!delivery->message.empty() && delivery->message.size() <= kMaxMessage, "a message of 1 to 263 bytes");
        Require(EncodeDeliver(delivery->sender, delivery->message) == bytes, "a delivery reads back");
    }
    return 0;
}
