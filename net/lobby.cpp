#include "net/lobby.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "base/number_text.h"
#include "base/text_encoding.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

constexpr int kAircraftNames = 150;  // text 150 + index

// The bytes of the first `count` characters of UTF-8 text.
std::size_t Utf8Prefix(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

std::int32_t ToInt32(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

bool IsHostOnly(LobbyMessage kind) {
    switch (kind) {
        case LobbyMessage::Kick:
        case LobbyMessage::Start:
        case LobbyMessage::Close:
        case LobbyMessage::UpdateState:
        case LobbyMessage::HostId:
        case LobbyMessage::PlaneExcludeState:
        case LobbyMessage::ConfigChange:
            return true;
        default:
            return false;
    }
}

}  // namespace

void ChatPanel::Add(std::string_view text, Rgb colour) {
    while (!text.empty()) {
        std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
        const std::size_t length = Utf8Prefix(text, kLineLength);
        lines_.back() = Line{std::string(text.substr(0, length)), colour};
        text.remove_prefix(length);
    }
}

std::string CutAtZero(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F;
    });
}

void Lobby::AddChatLine(std::string_view text, Rgb colour) {
    if (text.empty()) return;
    chat.Add(text, colour);
    view_.ChatLineAdded(text, colour);
}

void Lobby::OpenProvider(std::span<const std::uint8_t, kProviderIdSize> provider) {
    network_.ShutdownNetwork();
    network_.InitialiseProvider(provider);
    state.network = -1;
}

std::vector<std::size_t> Lobby::ListedSessions() const {
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max<std::int16_t>(network_.sessionCount, 0)); ++i)
        if (GetInt32(network_.Session(i), kSessionListed.offset) != 0) listed.push_back(i);
    return listed;
}

Lobby::JoinResult Lobby::JoinGame(std::size_t listPosition, const MissionLookup& lookup) {
    const std::vector<std::size_t> listed = ListedSessions();
    if (listPosition >= listed.size()) return JoinResult::NotJoinable;
    const std::size_t index = listed[listPosition];
    const std::string mission = Cp1252ToUtf8(GetText(FieldBytes(network_.Session(index), kSessionMission)));
    if (mission.empty()) return JoinResult::NotJoinable;
    // The name comes from another machine: it may only name a file of our missions folder, and a
    // mission we do not have is a game we cannot join, never a reason to end.
    if (!IsPlainFileName(mission)) return JoinResult::CannotJoin;
    const std::optional<MissionFacts> facts = lookup(mission);
    std::error_code error;
    if (!facts || !std::filesystem::is_regular_file(facts->database, error)) return JoinResult::CannotJoin;
    if (network_.JoinSession(index) == 0) return JoinResult::JoinFailed;
    if (!LoadGameDatabaseFile(database_, facts->database, language_, view_.Text(392)).loaded()) {
        // Not staying in a session this lobby does not show.
        network_.LeaveSession();
        return JoinResult::CannotJoin;
    }
    state.gameTitle = facts->title;
    network_.CreatePlayer(state.playerName);
    network_.SetMission(mission);
    state.networklocalid = network_.LocalId();
    state.mode = 1;
    state.host = 0;
    ClearPlayerRows();

    network_.SendTextMessage(LobbyMessage::PingHost, "");
    network_.SendTextMessage(LobbyMessage::RequestHostId, "");
    SendColour();
    SendNation();
    if (LobbyPlayer* own = OwnRow()) own->colour = kColourTable[static_cast<std::size_t>(state.colour)];
    network_.SendTextMessage(LobbyMessage::JoinedSession, state.playerName);
    for (const std::string& line : database_.welcomeLines) AddChatLine(line, kLightGrey);
    return JoinResult::Joined;
}

void Lobby::HostGame(std::string_view missionFile, const MissionFacts& mission) {
    LoadGameDatabaseFile(database_, mission.database, language_, view_.Text(392));
    state.gameTitle = mission.title;
    network_.HostSession(missionFile, state.playerName + "'s game - " + mission.title, state.playerName);
    state.networklocalid = network_.LocalId();
    state.mode = 1;
    ClearPlayerRows();
    state.host = -1;
    state.unlocked = true;
    for (const std::string& line : database_.welcomeLines) AddChatLine(line, kLightGrey);
    SetOwnNation(NextAllowedNation(database_, state.nation));
    AddChatLine(view_.Text(388), kLightGrey);
    KeepAllowedAircraft();
}

void Lobby::LeaveGame() {
    if (state.network == -1) network_.LeaveSession();
    state.mode = 0;
    ClearPlayerRows();
    state.host = 0;
    database_.aircraftAllowed = GameDatabase::AllAircraft();
}

void Lobby::Lock() {
    if (state.host == 0 || !state.unlocked) return;
    network_.SetSessionLong(1, 1);
    network_.SetSessionLong(-6, std::min<std::int16_t>(MaxPlayersOption(database_), 2));
    state.unlocked = false;
    AddChatLine(view_.Text(138), kLightGrey);
}

bool Lobby::CycleOptionValue(std::size_t i) {
    if (state.mode != 1 || state.host == 0 || i >= database_.optionTable.size()) return false;
    OptionDef& option = database_.optionTable[i];
    if ((option.frozen && !state.unlocked) || option.type == "1") return false;
    option.current = static_cast<std::int16_t>(option.current + 1);
    if (static_cast<std::size_t>(option.current) >= option.choices.size()) option.current = 0;
    view_.OptionsChanged();
    SendUpdateState("");
    return true;
}

void Lobby::StartGame() {
    if (state.mode != 1 || state.host != -1 || state.unlocked) return;
    network_.FillPlayerSlots();
    network_.SendTextMessage(LobbyMessage::Start, "");
    network_.ShutdownNetwork();
    state.mode = 0;
    AddChatLine("Starting game", kLightGrey);
    view_.GameStarting(BuildOptionString(database_));
}

void Lobby::RefreshLobbyPlayers() {
    if (state.network == 0) return;
    network_.RefreshPlayerList();
    if (network_.playerCount == 0) {
        ClearPlayerRows();
        view_.PlayersChanged();
        return;
    }
    std::vector<LobbyPlayer> rows;
    for (std::size_t i = 0; i < static_cast<std::size_t>(network_.playerCount); ++i) {
        LobbyPlayer row{network_.playerNames[i], network_.PlayerId(i)};
        if (const LobbyPlayer* old = Row(row.id)) {
            row.colour = old->colour;
            row.nation = old->nation;
        }
        if (const auto heard = unlisted_.find(row.id); heard != unlisted_.end()) {
            row.colour = heard->second.colour.value_or(row.colour);
            row.nation = heard->second.nation.value_or(row.nation);
        }
        rows.push_back(row);
    }
    unlisted_.clear();
    state.players = std::move(rows);
    view_.PlayersChanged();
}

void Lobby::ClearPlayerRows() {
    for (LobbyPlayer& row : state.players) {
        row.name.clear();
        row.colour = Rgb{};
    }
    unlisted_.clear();
}

void Lobby::SendChat(std::string_view line) {
    if (line.empty()) return;
    AddChatLine(state.playerName + ": " + std::string(line), kColourTable[static_cast<std::size_t>(state.colour)]);
    network_.SendTextMessage(LobbyMessage::TextMessage, ChatMessageText(state.colour, state.playerName, line));
}

void Lobby::SendColour() {
    network_.SendByteMessage(LobbyMessage::ColourChange,
                             ChoiceBody(static_cast<std::uint8_t>(state.colour), state.networklocalid));
}

void Lobby::SendNation() {
    network_.SendByteMessage(LobbyMessage::NationChange,
                             ChoiceBody(static_cast<std::uint8_t>(state.nation), state.networklocalid));
}

void Lobby::SendPlane(std::size_t bodySize) {
    network_.SendByteMessage(LobbyMessage::PlaneChange,
                             ChoiceBody(static_cast<std::uint8_t>(state.plane), state.networklocalid, bodySize));
}

void Lobby::SendKick(std::int32_t id) {
    network_.SendTextMessage(LobbyMessage::Kick, NumberText(id));
}

void Lobby::SendUpdateState(std::string_view name) {
    GameState sent;
    for (std::size_t j = 0; j < kStateOptionCount && j < database_.optionTable.size(); ++j)
        sent.options[j] = static_cast<std::uint8_t>(database_.optionTable[j].current);
    sent.name = std::string(name.substr(0, Utf8Prefix(name, kStateNameSize)));
    network_.SendGameState(sent);
}

void Lobby::HandleNextMessage() {
    if (state.mode != 1 || network_.ReceiveMessage() != 2) return;
    const std::uint8_t code = network_.messageBuffer[1];
    if (code < 1 || code > 15) return;
    const auto kind = static_cast<LobbyMessage>(code);
    const std::int32_t sender = network_.MessageSender();
    if (IsHostOnly(kind) && !FromHost(sender)) return;
    switch (kind) {
        case LobbyMessage::Kick:
            return OnKick();
        case LobbyMessage::Start:
            return OnStart();
        case LobbyMessage::Close:
            return OnClose();
        case LobbyMessage::PingHost:
            return OnPingHost();
        case LobbyMessage::ConfigChange:
            return OnConfigChange();
        case LobbyMessage::UpdateState:
            return OnUpdateState();
        case LobbyMessage::ColourChange:
            return OnColourChange(sender);
        case LobbyMessage::TextMessage:
            return OnTextMessage();
        case LobbyMessage::HostId:
            return OnHostId();
        case LobbyMessage::RequestHostId:
            return OnRequestHostId();
        case LobbyMessage::NationChange:
            return OnNationChange(sender);
        case LobbyMessage::LeftSession:
            return OnLeftSession();
        case LobbyMessage::JoinedSession:
            return OnJoinedSession();
        case LobbyMessage::PlaneChange:
            return OnPlaneChange(sender);
        case LobbyMessage::PlaneExcludeState:
            return OnPlaneExcludeState();
    }
}

// The host never receives its own messages, so a hosting lobby obeys none of the host's kinds.
bool Lobby::FromHost(std::int32_t sender) {
    return state.host == 0 && sender != 0 && sender == network_.SessionHost();
}

LobbyPlayer* Lobby::Row(std::int32_t id) {
    const auto row =
        std::find_if(state.players.begin(), state.players.end(), [&](const LobbyPlayer& p) { return p.id == id; });
    return row != state.players.end() ? &*row : nullptr;
}

LobbyPlayer* Lobby::OwnRow() {
    return Row(state.networklocalid);
}

void Lobby::SetOwnNation(int nation) {
    state.nation = static_cast<std::int16_t>(nation);
    view_.OwnNationChanged();
    view_.WriteNetworkSetting("nationality", state.nation);
}

void Lobby::KeepAllowedAircraft() {
    const auto& allowed = database_.aircraftAllowed;
    if (allowed[static_cast<std::size_t>(state.plane)]) return;
    const auto lowest = std::find(allowed.begin(), allowed.end(), true);
    if (lowest == allowed.end()) return;
    state.plane = static_cast<std::int16_t>(lowest - allowed.begin());
    view_.OwnAircraftChanged();
    view_.WriteNetworkSetting("aircraft", state.plane);
    AddChatLine(view_.Text(393) + view_.Text(kAircraftNames + state.plane) + ".", kLightGrey);
}

void Lobby::OnKick() {
    const long long named = LeadingNumber(ReadTextBody(network_.messageBuffer));
    if (named != state.networklocalid) return;
    state.mode = 0;
    ClearPlayerRows();
    network_.LeaveSession();
    AddChatLine(view_.Text(380), kLightGrey);
    view_.SessionEnded(LobbyView::SessionEnd::Kicked);
}

void Lobby::OnStart() {
    network_.FillPlayerSlots();
    network_.ShutdownNetwork();
    state.mode = 0;
    AddChatLine("Starting game", kLightGrey);
    view_.GameStarting(BuildOptionString(database_));
}

void Lobby::OnClose() {
    network_.LeaveSession();
    state.mode = 0;
    ClearPlayerRows();
    // The screen fetches the games again first, so the closing line stands last in the chat.
    view_.SessionEnded(LobbyView::SessionEnd::Closed);
    AddChatLine(view_.Text(381), kLightGrey);
}

void Lobby::OnPingHost() {
    if (state.host == -1) {
        SendUpdateState(state.playerName);
        network_.SendByteMessage(LobbyMessage::PlaneExcludeState, PlaneExcludeBody(database_.aircraftAllowed));
    }
    SendOwnChoices();
}

void Lobby::SendOwnChoices() {
    SendNation();
    SendColour();
}

void Lobby::OnConfigChange() {
    view_.OptionsChanged();
}

void Lobby::OnUpdateState() {
    state.gameState = network_.ReadGameState();
    auto& table = database_.optionTable;
    for (std::size_t j = 0; j < kStateOptionCount && j < table.size(); ++j) {
        const std::uint8_t value = state.gameState.options[j];
        if (value < table[j].choices.size()) table[j].current = value;
    }
    const int nation = NextAllowedNation(database_, state.nation);
    if (nation != state.nation) {
        SetOwnNation(nation);
        SendNation();
    }
    view_.OptionsChanged();
}

void Lobby::OnColourChange(std::int32_t sender) {
    const PlayerChoice choice = ReadChoice(network_.messageBuffer);
    if (choice.index >= kColourCount || choice.id != sender) return;
    if (LobbyPlayer* row = Row(sender))
        row->colour = kColourTable[choice.index];
    else
        unlisted_[sender].colour = kColourTable[choice.index];
    view_.PlayersChanged();
}

void Lobby::OnTextMessage() {
    const ChatMessage message = ReadChatMessage(network_.messageBuffer);
    if (message.colour < 0 || message.colour >= kColourCount) return;
    AddChatLine(message.line, kColourTable[static_cast<std::size_t>(message.colour)]);
}

void Lobby::OnHostId() {
    network_.SetHostId(ToInt32(LeadingNumber(ReadTextBody(network_.messageBuffer))));
    view_.PlayersChanged();
}

void Lobby::OnRequestHostId() {
    if (state.host == -1) network_.SendTextMessage(LobbyMessage::HostId, NumberText(state.networklocalid));
}

void Lobby::OnNationChange(std::int32_t sender) {
    const PlayerChoice choice = ReadChoice(network_.messageBuffer);
    if (choice.index >= kNationCount || choice.id != sender) return;
    if (LobbyPlayer* row = Row(sender))
        row->nation = choice.index;
    else
        unlisted_[sender].nation = choice.index;
    view_.PlayersChanged();
}

void Lobby::OnLeftSession() {
    AddChatLine(ReadTextBody(network_.messageBuffer) + " " + view_.Text(382), kLightGrey);
}

void Lobby::OnJoinedSession() {
    AddChatLine(ReadTextBody(network_.messageBuffer) + " " + view_.Text(383), kLightGrey);
}

void Lobby::OnPlaneChange(std::int32_t sender) {
    const PlayerChoice choice = ReadChoice(network_.messageBuffer);
    if (choice.index >= kAircraftCount || choice.id != sender) return;
    for (const LobbyPlayer& row : state.players)
        if (row.id == sender)
            AddChatLine(CutAtZero(row.name) + view_.Text(394) + view_.Text(kAircraftNames + choice.index) + ".",
                        kLightGrey);
    view_.PlayersChanged();
}

void Lobby::OnPlaneExcludeState() {
    database_.aircraftAllowed = ReadPlaneExclude(network_.messageBuffer);
    KeepAllowedAircraft();
    SendPlane(12);
}

}  // namespace altavex
