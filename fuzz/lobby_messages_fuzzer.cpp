// Lobby messages (net/lobby_messages.h) and the lobby's dispatcher (net/lobby.h) that acts on
// them: a stream of messages from the host, this player, another player or a stranger, of any
// length the session delivers, between player lists of any names and identifiers, never takes
// the lobby's state out of its ranges nor makes it send a message the session would refuse. The
// message bodies round-trip through their codecs.
#include <fuzzer/FuzzedDataProvider.h>

#include "fake_sessions.h"
#include "fuzz/fuzz_check.h"
#include "net/lobby.h"
#include "recording_view.h"

namespace altavex {
namespace {

using fuzz::Require;

constexpr std::int32_t kHost = 1001;
constexpr std::int32_t kMe = 1002;
constexpr std::int32_t kOther = -3;

// A small database of the installation's form: teams, players, an aircraft list.
constexpr std::string_view kDatabase =
    "AIRCRAFTLIST,0,1,2,5,END\r\n"
    "ENGLISHWELCOME,\"Welcome\",END\r\n"
    "CUSTOM,TEAMS,\"Sides\",FLAGCOMBO\r\nCYCLE\r\nUKGE USGE UKUSGEIT\r\nFREEZE\r\nEND\r\n"
    "CUSTOM,PLAYERS,\"Players\",INT\r\nCYCLE\r\n2 4 8\r\nEND\r\n"
    "CUSTOM,TIME,\"Time\",INT\r\nCYCLE\r\nDAWN,NOON\r\nEND\r\n";

std::size_t Utf8Characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

void CheckCodecs(FuzzedDataProvider& input) {
    GameState state;
    state.id = input.ConsumeIntegral<std::int32_t>();
    for (std::uint8_t& option : state.options) option = input.ConsumeIntegral<std::uint8_t>();
    state.name = input.ConsumeRandomLengthString(24);
    const auto encoded = EncodeGameState(state);
    MessageBuffer buffer{};
    std::copy(encoded.begin(), encoded.end(), buffer.begin());
    const GameState decoded = DecodeGameState(buffer);
    Require(decoded.id == state.id && decoded.options == state.options, "a game state's numbers travel unchanged");
    // The name arrives as the reader takes it (up to a zero byte, padding included); a state read
    // back and sent on goes out the same way every time after.
    const auto again = EncodeGameState(decoded);
    std::copy(again.begin(), again.end(), buffer.begin());
    Require(EncodeGameState(DecodeGameState(buffer)) == again, "a game state sent on travels unchanged");

    const auto index = input.ConsumeIntegral<std::uint8_t>();
    const auto id = input.ConsumeIntegral<std::int32_t>();
    const std::vector<std::uint8_t> body = ChoiceBody(index, id, input.ConsumeIntegralInRange<std::size_t>(0, 12));
    buffer.fill(0);
    std::copy(body.begin(), body.end(), buffer.begin() + 2);
    const PlayerChoice choice = ReadChoice(buffer);
    Require(choice.index == index && choice.id == id, "a choice reads back");

    AircraftFlags allowed{};
    for (bool& flag : allowed) flag = input.ConsumeBool();
    const auto exclude = PlaneExcludeBody(allowed);
    std::copy(exclude.begin(), exclude.end(), buffer.begin() + 2);
    Require(ReadPlaneExclude(buffer) == allowed, "the allowed aircraft read back");
}

void CheckState(const Lobby& lobby, const testing::FakeSessions& calls) {
    const LobbyState& state = lobby.state;
    Require(state.nation >= 0 && state.nation < kNationCount, "own nation is a nation");
    Require(state.plane >= 0 && state.plane < static_cast<int>(kAircraftCount), "own aircraft is an aircraft");
    for (const LobbyPlayer& row : state.players) {
        Require(row.nation >= 0 && row.nation < kNationCount, "a row's nation is a nation");
        const bool known = row.colour == kNewPlayerColour || row.colour == Rgb{} ||
                           std::find(kColourTable.begin(), kColourTable.end(), row.colour) != kColourTable.end();
        Require(known, "a row's colour is one of the table");
    }
    for (const ChatPanel::Line& line : lobby.chat.lines())
        Require(Utf8Characters(line.text) <= ChatPanel::kLineLength, "chat lines fit their width");
    for (const std::vector<std::uint8_t>& sent : calls.sent) {
        Require(!sent.empty() && sent.size() <= kReceiveCapacity, "sent messages fit the session");
        Require(sent[0] == 0 && sent[1] >= 1 && sent[1] <= kLastLobbyMessage, "sent messages are lobby messages");
    }
}

}  // namespace
}  // namespace altavex

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    FuzzedDataProvider input(data, size);
    CheckCodecs(input);

    testing::FakeSessions calls;
    Network network(calls);
    GameDatabase database;
    LoadGameDatabase(database, kDatabase, 1, "");
    testing::RecordingView view;
    Lobby lobby(network, database, view, 1);
    const bool hosting = input.ConsumeBool();
    calls.host = hosting ? kMe : kHost;
    const LobbyPhase inSession = hosting ? LobbyPhase::HostOpen : LobbyPhase::Member;
    lobby.state.network = -1;
    lobby.SetPhase(inSession);
    lobby.state.networklocalid = kMe;
    lobby.state.playerName = input.ConsumeRandomLengthString(20);
    lobby.state.players = {{"Host", kHost}, {"Me", kMe}, {"Other", kOther}};

    while (input.remaining_bytes() > 0) {
        std::int32_t sender = 0;
        switch (input.ConsumeIntegralInRange(0, 3)) {
            case 0:
                sender = kHost;
                break;
            case 1:
                sender = kMe;
                break;
            case 2:
                sender = kOther;
                break;
            default:
                sender = input.ConsumeIntegral<std::int32_t>();
                break;
        }
        // What the session delivers: 1 to 263 bytes.
        const auto length = input.ConsumeIntegralInRange<std::size_t>(1, kReceiveCapacity);
        std::vector<std::uint8_t> message = input.ConsumeBytes<std::uint8_t>(length);
        if (message.empty()) break;
        if (input.ConsumeBool()) message[0] = 0;  // most messages are the lobby's
        calls.incoming.push_back({sender, std::move(message)});
        // A KICK, CLOSE or START ends the session; the next message finds the lobby in one again.
        lobby.state.network = -1;
        lobby.SetPhase(inSession);
        lobby.HandleNextMessage();
        CheckState(lobby, calls);
        if (input.ConsumeBool()) lobby.CycleOptionValue(input.ConsumeIntegralInRange<std::size_t>(0, 3));
        if (input.ConsumeProbability<float>() < 0.1f) {
            // The player list the session gives: identifiers and names as the host sent them.
            calls.players.clear();
            const auto count = input.ConsumeIntegralInRange<std::size_t>(0, kPlayerListCapacity);
            for (std::size_t i = 0; i < count && input.remaining_bytes() > 0; ++i) {
                std::vector<std::uint8_t> record = input.ConsumeBytes<std::uint8_t>(kPlayerInfoSize);
                record.resize(kPlayerInfoSize);
                calls.players.push_back(std::move(record));
            }
            lobby.RefreshLobbyPlayers();
            // An empty list only empties the rows' names; after a START the network is shut and
            // nothing is listed any more; a member whose host was lost (the host's LOST) is trying
            // to get back in, and lists nothing until it is.
            Require(calls.players.empty() || lobby.state.network == 0 ||
                        lobby.state.phase == LobbyPhase::Reconnecting ||
                        lobby.state.players.size() == calls.players.size(),
                    "a row for every player listed");
            CheckState(lobby, calls);
        }
    }
    return 0;
}
