/*
 * Runs the multiplayer lobby: it opens a provider, lists games, joins or hosts one, gets a member
 * back in after a lost connection, applies the host's controls, and sends and reads lobby
 * messages. Network work goes to a NetworkWorker, either as a Submit that nobody waits for or as
 * an Ask whose continuation receives the result. Continuations compare waitSerial_ (the current
 * wait) or sessionSerial_ (the current session) with the value they captured; a stale answer is
 * dropped, and if it had put the player into a session, that session is left. SetPhase derives
 * state.mode, state.host and state.unlocked from the phase, and the rest of the code tests those
 * fields. The views learn of every change through LobbyView, and the chat shows in a ChatPanel.
 */
#include "net/lobby.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "base/number_text.h"
#include "base/text_encoding.h"
#include "support/korsupport.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

constexpr int kAircraftNames = 150;  // text 150 + index

// The bytes of the first `count` characters of UTF-8 text.
std::size_t Utf8Prefix(std::string_view text, std::size_t count) {
    // Each pass moves over one lead byte, then over any continuation bytes (10xxxxxx). For
    // example, "aé b" with count 2 gives 3: 'a' at 0, then é's lead byte at 1 and its continuation
    // at 2. The loop stops at the end of the text, so the result never exceeds text.size() and
    // never ends inside a character.
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

std::int32_t ToInt32(long long value) {
    // Clamped rather than narrowed, so 5,000,000,000 becomes 2,147,483,647 instead of wrapping to
    // an unrelated identifier.
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

bool IsHostOnly(LobbyMessage kind) {
    // These kinds are obeyed only when FromHost accepts their sender; HandleMessage drops them
    // from anyone else.
    switch (kind) {
        case LobbyMessage::Kick:
        case LobbyMessage::Start:
        case LobbyMessage::Close:
        case LobbyMessage::UpdateState:
        case LobbyMessage::HostId:
        case LobbyMessage::PlaneExcludeState:
        case LobbyMessage::ConfigChange:
        case LobbyMessage::ChatHistory:
        case LobbyMessage::ConnectionLost:
            return true;
        default:
            return false;
    }
}

// What the host's own support library tells it: obeyed only from the host's own identifier,
// which no member's message can carry.
bool IsFromOwnLibrary(LobbyMessage kind) {
    return kind == LobbyMessage::JoinRefused || kind == LobbyMessage::PlayerLost ||
           kind == LobbyMessage::MemberTooSlow;
}

}  // namespace

void ChatPanel::Add(std::string_view text, Rgb colour) {
    // Each pass scrolls every line up by one, which drops the top line, and puts up to kLineLength
    // characters into the bottom line; a long text fills several lines, and an empty one adds
    // none. added_ counts every line written, and OnChatHistory measures from it.
    while (!text.empty()) {
        std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
        const std::size_t length = Utf8Prefix(text, kLineLength);
        lines_.back() = Line{std::string(text.substr(0, length)), colour};
        text.remove_prefix(length);
        ++added_;
    }
}

void ChatPanel::Insert(std::size_t below, std::string_view text, Rgb colour) {
    // Lines that would go above the top are out of sight already.
    if (below >= kLineCount) return;
    // `below` counts lines up from the bottom; for example, with below 2 the target is the third
    // line from the bottom. The lines above it scroll up and the lines under it stay where they
    // are. Insert does not change added_, so the distance to welcomeMark_ stays fixed while
    // history lines arrive.
    const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(kLineCount - 1 - below);
    while (!text.empty()) {
        std::move(lines_.begin() + 1, at + 1, lines_.begin());
        const std::size_t length = Utf8Prefix(text, kLineLength);
        *at = Line{std::string(text.substr(0, length)), colour};
        text.remove_prefix(length);
    }
}

std::string CutAtZero(const std::string& text) {
    // With no zero byte, find gives npos and the whole string is kept.
    return text.substr(0, text.find('\0'));
}

bool IsPlainFileName(std::string_view name) {
    // Refuses an empty name, ".", any "..", separators, colons, control bytes and DEL. So "../x"
    // and "C:x" are refused while "mission.txt" passes, and a name from another machine cannot
    // point outside the folder it is looked up in.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F;
    });
}

// worker_ is bound to *inline_, so inline_ must be declared before worker_ in the class; members
// are initialised in declaration order, not in this list's order.
Lobby::Lobby(Network& network, GameDatabase& database, LobbyView& view, int language)
    : inline_(std::make_unique<InlineWorker>(network)),
      worker_(*inline_),
      database_(database),
      view_(view),
      language_(language) {}

// Uses the caller's worker; inline_ stays empty.
Lobby::Lobby(NetworkWorker& worker, GameDatabase& database, LobbyView& view, int language)
    : worker_(worker), database_(database), view_(view), language_(language) {}

void Lobby::AddChatLine(std::string_view text, Rgb colour) {
    // Empty text is dropped here, so an empty lineAfter in RefreshGames adds nothing to the chat.
    if (text.empty()) return;
    chat.Add(text, colour);
    view_.ChatLineAdded(text, colour);
}

// ---- phases ----

void Lobby::SetPhase(LobbyPhase phase) {
    state.phase = phase;
    // A member trying to get back in is still inside its game: its rows and the leave button stay.
    const bool inSession = phase == LobbyPhase::Member || phase == LobbyPhase::Reconnecting ||
                           phase == LobbyPhase::HostOpen || phase == LobbyPhase::HostLocked;
    const bool hosting =
        phase == LobbyPhase::Creating || phase == LobbyPhase::HostOpen || phase == LobbyPhase::HostLocked;
    // mode is 1 only while in a session; Creating counts as hosting (host -1) but not yet as in a
    // session.
    state.mode = inSession ? 1 : 0;
    state.host = hosting ? -1 : 0;
    // unlocked is false only in HostLocked; CycleOptionValue and ToggleNationInSet test it.
    state.unlocked = phase != LobbyPhase::HostLocked;
    // Outside a game no game's title shows.
    if (phase == LobbyPhase::Closed || phase == LobbyPhase::Browsing || phase == LobbyPhase::Listing)
        state.gameTitle.clear();
    view_.PhaseChanged();
}

bool Lobby::OutsideGame() const {
    // Closed does not count as outside a game, so HostGame does nothing until a provider is open.
    return state.phase == LobbyPhase::Browsing || state.phase == LobbyPhase::Listing;
}

bool Lobby::Waiting() const {
    // These are the phases with a worker answer still pending; StopWaiting leaves exactly these.
    return state.phase == LobbyPhase::Listing || state.phase == LobbyPhase::Joining ||
           state.phase == LobbyPhase::Creating || state.phase == LobbyPhase::Starting;
}

void Lobby::EnterLobby(const OwnChoices& own) {
    // Whatever was still under way belongs to the visit before.
    ++waitSerial_;
    NewSession();
    state.playerName = own.name;
    // A colour or nation out of range is no choice: the sample and the flag stay as they were
    // (the nation is 0 all the same), and the settings keep what they hold.
    const bool colourKept = own.colour >= 0 && own.colour < kColourCount;
    const bool nationKept = own.nation >= 0 && own.nation < kNationCount;
    if (colourKept) state.colour = own.colour;
    state.nation = static_cast<std::int16_t>(nationKept ? own.nation : 0);
    // Clamped into range: -3 becomes 0 and 99 becomes kAircraftCount - 1.
    state.plane = static_cast<std::int16_t>(std::clamp<int>(own.plane, 0, static_cast<int>(kAircraftCount) - 1));
    state.networklocalid = 0;
    state.gameTitle.clear();
    database_.aircraftAllowed = GameDatabase::AllAircraft();
    games_.clear();
    sessionsListed_ = 0;
    ClearPlayerRows();
    // state.network of -1 marks an open provider, so the lobby goes straight to browsing;
    // otherwise it stays closed.
    SetPhase(state.network == -1 ? LobbyPhase::Browsing : LobbyPhase::Closed);
    if (colourKept) view_.OwnColourChanged();
    if (nationKept) view_.OwnNationChanged();
    view_.OwnAircraftChanged();
}

void Lobby::OpenProvider(std::span<const std::uint8_t, kProviderIdSize> provider, bool server) {
    // Refused during a start, whose queued work shuts the network down itself.
    if (state.phase == LobbyPhase::Starting) return;
    serverOpen_ = server;
    // The id is copied into an array the lambda owns, because the worker may run it after the
    // caller's span is gone.
    std::array<std::uint8_t, kProviderIdSize> id{};
    std::copy(provider.begin(), provider.end(), id.begin());
    worker_.Submit([id](Network& network) {
        // Any provider already open is shut first.
        network.ShutdownNetwork();
        network.InitialiseProvider(id);
    });
    // Set at once; the outcome of the initialisation is not awaited.
    state.network = -1;
    if (state.phase == LobbyPhase::Closed) SetPhase(LobbyPhase::Browsing);
}

void Lobby::OpenServerAddress(std::string typed) {
    struct Kept {
        bool opened = false;
        std::int32_t problem = 0;
    };
    worker_.Ask<Kept>(
        [typed](Network& network) {
            Kept kept;
            // A result of 0 counts as failure, and LastProblem is read right away to say why.
            if (network.AddFavourite(typed) == 0) {
                kept.problem = network.LastProblem();
                return kept;
            }
            // The newest favourite is the first server among the providers.
            for (const Provider& provider : network.ListProviders()) {
                // rfind at position 0 tests only for the "Server " prefix.
                if (provider.name.rfind("Server ", 0) != 0) continue;
                network.ShutdownNetwork();
                // Only the first matching provider is tried; when none matches, opened stays false
                // and the address is reported as refused.
                kept.opened = network.InitialiseProvider(provider.id) != 0;
                break;
            }
            return kept;
        },
        [this](Kept kept) {
            if (!kept.opened) {
                // KORSUPPORT_PROBLEM_NOT_WRITTEN gets its own line; any other problem, 0 included,
                // is told as a bad address.
                AddChatLine(view_.Text(kept.problem == KORSUPPORT_PROBLEM_NOT_WRITTEN ? lobby_text::kAddressNotKept
                                                                                      : lobby_text::kBadAddress),
                            kLightGrey);
                return view_.ProviderRefused();
            }
            // This continuation captures no serial, so it applies whenever it arrives.
            state.network = -1;
            serverOpen_ = true;
            if (state.phase == LobbyPhase::Closed) SetPhase(LobbyPhase::Browsing);
            // The phase is now Browsing or later, so the refresh lists the server's games at once.
            RefreshGames();
        });
}

void Lobby::CloseNetwork() {
    if (state.phase == LobbyPhase::Starting) return;
    // Bumps the wait serial to drop pending answers, and starts a new session to drop any
    // session-bound read still on the worker.
    ++waitSerial_;
    NewSession();
    worker_.Submit([](Network& network) { network.ShutdownNetwork(); });
    state.network = 0;
    games_.clear();
    sessionsListed_ = 0;
    SetPhase(LobbyPhase::Closed);
}

void Lobby::RefreshGames(std::string lineAfter) {
    if (state.phase == LobbyPhase::Starting) return;
    // The list is emptied before anything else, so old games never show while a new listing is
    // under way.
    games_.clear();
    sessionsListed_ = 0;
    view_.GamesChanged();
    // Without a provider, or inside a game, nothing is listed; only lineAfter is added.
    if (state.network == 0 || !OutsideGame()) {
        AddChatLine(lineAfter, kLightGrey);
        return;
    }
    AddChatLine(view_.Text(lobby_text::kLookingForGames), kLightGrey);
    const std::uint64_t serial = ++waitSerial_;
    SetPhase(LobbyPhase::Listing);
    struct Listing {
        std::vector<ListedGame> games;
        std::size_t sessions = 0;  // listed or not
        std::int32_t problem = 0;
    };
    worker_.Ask<Listing>(
        [](Network& network) {
            network.RefreshSessionList();
            Listing listing;
            std::vector<ListedGame>& games = listing.games;
            // A negative sessionCount counts as no sessions.
            listing.sessions = static_cast<std::size_t>(std::max<std::int16_t>(network.sessionCount, 0));
            for (std::size_t i = 0; i < listing.sessions; ++i) {
                const auto session = network.Session(i);
                // Sessions whose kSessionListed field is zero are skipped but still counted in
                // `sessions`, so sessionsListed_ can exceed games_.size(). The library's index i
                // is kept for JoinGame.
                if (GetInt32(session, kSessionListed.offset) == 0) continue;
                games.push_back({i, CutAtZero(network.sessionNames[i]),
                                 Cp1252ToUtf8(GetText(FieldBytes(session, kSessionMission)))});
            }
            // LastProblem is asked only when nothing was listed.
            if (games.empty()) listing.problem = network.LastProblem();
            return listing;
        },
        [this, serial, lineAfter](Listing listing) {
            if (serial != waitSerial_) return;
            games_ = std::move(listing.games);
            sessionsListed_ = listing.sessions;
            SetPhase(LobbyPhase::Browsing);
            view_.GamesChanged();
            // Read as the found-games text, then the count (e.g. 3), then its ending.
            AddChatLine(view_.Text(lobby_text::kGamesFound) + std::to_string(games_.size()) +
                            view_.Text(lobby_text::kGamesFoundEnd),
                        kLightGrey);
            // A server that was asked by name says why it shows nothing; the local network's
            // silence only means nobody hosts.
            if (listing.problem == KORSUPPORT_PROBLEM_NO_DIRECTORY)
                AddChatLine(view_.Text(lobby_text::kNoDirectory), kLightGrey);
            else if (serverOpen_ && listing.problem == KORSUPPORT_PROBLEM_NOT_RESOLVED)
                AddChatLine(view_.Text(lobby_text::kNameNotFound), kLightGrey);
            else if (serverOpen_ && listing.problem == KORSUPPORT_PROBLEM_NO_ANSWER)
                AddChatLine(view_.Text(lobby_text::kServerSilent), kLightGrey);
            // lineAfter goes last, so a line passed in by OnClose or TryReconnect ends the chat.
            AddChatLine(lineAfter, kLightGrey);
        });
}

std::vector<std::size_t> Lobby::ListedSessions() const {
    // The library's session indices, in the order the list shows them.
    std::vector<std::size_t> listed;
    for (const ListedGame& game : games_) listed.push_back(game.index);
    return listed;
}

// ---- joining ----

Lobby::JoinResult Lobby::JoinGame(std::size_t listPosition, const MissionLookup& lookup) {
    // Only while browsing, and only for a position that is in the list.
    if (state.phase != LobbyPhase::Browsing || listPosition >= games_.size()) return JoinResult::NotJoinable;
    const ListedGame game = games_[listPosition];
    if (game.mission.empty()) return JoinResult::NotJoinable;
    // The name comes from another machine: it may only name a file of our missions folder, and a
    // mission we do not have is a game we cannot join, never a reason to end.
    std::optional<MissionFacts> facts;
    // The lookup runs only for a plain name; for any other name facts stays empty and the join is
    // refused.
    if (IsPlainFileName(game.mission)) facts = lookup(game.mission);
    std::error_code error;
    // The error_code overload turns a filesystem error into "not a regular file" instead of an
    // exception.
    if (!facts || !std::filesystem::is_regular_file(facts->database, error)) {
        view_.Tell(view_.Text(lobby_text::kCannotJoin));
        return JoinResult::CannotJoin;
    }
    const std::uint64_t serial = ++waitSerial_;
    joinedSession_ = game.index;
    SetPhase(LobbyPhase::Joining);
    AddChatLine(view_.Text(lobby_text::kJoiningGame) + game.name + view_.Text(lobby_text::kWaitingEnd), kLightGrey);
    lastJoin_ = JoinResult::Joining;
    // A fresh flag for each join, shared with the worker's lambda; it is atomic because CancelJoin
    // sets it on this thread while the worker may be reading it.
    joinGivenUp_ = std::make_shared<std::atomic<bool>>(false);
    worker_.Ask<bool>([index = game.index, givenUp = joinGivenUp_](Network& network) {
                          // Given up while it waited its turn: not started at all.
                          return !*givenUp && network.JoinSession(index) != 0;
                      },
                      [this, serial, facts = *facts, mission = game.mission](bool joined) {
                          FinishJoin(serial, facts, mission, joined);
                      });
    // Still Joining here; FinishJoin sets lastJoin_ to the outcome later.
    return lastJoin_;
}

void Lobby::CancelJoin() {
    if (state.phase != LobbyPhase::Joining) return;
    ++waitSerial_;
    // The flag stops a join that has not started yet, and CancelWait below stops one that is
    // already waiting; the serial bump makes FinishJoin leave any session that was joined after
    // all.
    if (joinGivenUp_) *joinGivenUp_ = true;
    worker_.CancelWait();
    SetPhase(LobbyPhase::Browsing);
    AddChatLine(view_.Text(lobby_text::kJoinCancelled), kLightGrey);
}

void Lobby::StopWaiting() {
    // A start that has begun is never given up: the launch follows whatever the player does.
    if (state.phase == LobbyPhase::Starting) return;
    ++waitSerial_;
    if (joinGivenUp_) *joinGivenUp_ = true;
    // Only a join's wait is cut short; other pending work runs on, and its answer is dropped
    // because the serial changed.
    if (state.phase == LobbyPhase::Joining) worker_.CancelWait();
    // Back to Browsing with a provider open (network -1), else Closed.
    if (Waiting()) SetPhase(state.network == -1 ? LobbyPhase::Browsing : LobbyPhase::Closed);
}

void Lobby::FinishJoin(std::uint64_t serial, const MissionFacts& facts, const std::string& mission, bool joined) {
    if (serial != waitSerial_) {
        // Given up meanwhile: a session that took us in after all is left at once.
        if (joined) LeaveSession();
        return;
    }
    if (!joined) {
        lastJoin_ = JoinResult::JoinFailed;
        SetPhase(LobbyPhase::Browsing);
        view_.Tell(view_.Text(lobby_text::kJoinFailed));
        RefreshGames();
        return;
    }
    // Any outcome other than Loaded refuses the game: missing, unreadable or damaged. After a
    // Damaged load, what was read before the fault stays in database_.
    if (!LoadGameDatabaseFile(database_, facts.database, language_, view_.Text(lobby_text::kEmptyWelcome)).loaded()) {
        // Not staying in a session this lobby does not show.
        LeaveSession();
        lastJoin_ = JoinResult::CannotJoin;
        SetPhase(LobbyPhase::Browsing);
        view_.Tell(view_.Text(lobby_text::kCannotJoin));
        return;
    }
    // The game's title shows while this player is being made in it.
    state.gameTitle = facts.title;
    view_.GameTitleChanged();
    struct Created {
        bool ok = false;
        std::int32_t localId = 0, hostId = 0;
    };
    worker_.Ask<Created>(
        [name = state.playerName, mission](Network& network) {
            Created created;
            created.ok = network.CreatePlayer(name) != 0;
            network.SetMission(mission);
            created.localId = network.LocalId();
            created.hostId = network.HostId();
            // On failure the worker leaves the session itself, so the continuation has nothing to
            // leave.
            if (!created.ok) network.LeaveSession();
            return created;
        },
        [this, serial](Created created) {
            // Stale: only a player that was created leaves, because a failed one has left already.
            if (serial != waitSerial_) {
                if (created.ok) LeaveSession();
                return;
            }
            if (!created.ok) {
                lastJoin_ = JoinResult::JoinFailed;
                SetPhase(LobbyPhase::Browsing);
                view_.Tell(view_.Text(lobby_text::kJoinFailed));
                RefreshGames();
                return;
            }
            lastJoin_ = JoinResult::Joined;
            // NewSession bumps sessionSerial_, so player lists and messages read for an earlier
            // session are dropped.
            NewSession();
            state.networklocalid = created.localId;
            hostId_ = created.hostId;
            ClearPlayerRows();
            SetPhase(LobbyPhase::Member);
            Introduce();
            // The welcome comes at once; what was said before this player came goes above it as
            // the host's history arrives.
            historyWanted_ = true;
            welcomeMark_ = chat.LinesAdded();
            for (const std::string& line : database_.welcomeLines) AddChatLine(line, kLightGrey);
        });
}

void Lobby::Introduce() {
    // The ping makes the host send its history, state and aircraft exclusions, and every lobby
    // that receives it answers with its own nation and colour (OnPingHost).
    SendText(LobbyMessage::PingHost, "");
    SendText(LobbyMessage::RequestHostId, "");
    SendColour();
    SendNation();
    // state.colour is kept within 0 to kColourCount - 1 by EnterLobby and NextColour, so indexing
    // the table is in range.
    if (LobbyPlayer* own = OwnRow()) own->colour = kColourTable[static_cast<std::size_t>(state.colour)];
    // The name is announced last, after the requests and the own choices.
    SendText(LobbyMessage::JoinedSession, state.playerName);
}

// ---- getting back into a game after the connection to its host was lost ----

void Lobby::OnConnectionLost() {
    if (state.phase != LobbyPhase::Member) return;
    // What this session still had to say is gone with it; the next session is the same game.
    NewSession();
    const std::uint64_t now = clock_->NowMs();
    // Attempts are made until kSeatKeptMs from now; the first one is due at once.
    reconnectUntil_ = now + kSeatKeptMs;
    nextAttemptAt_ = now;
    SetPhase(LobbyPhase::Reconnecting);
    AddChatLine(view_.Text(lobby_text::kReconnecting), kLightGrey);
}

void Lobby::TryReconnect() {
    // attempting_ keeps a second attempt from starting while one is still on the worker;
    // RefreshLobbyPlayers calls this on each tick while reconnecting.
    if (state.phase != LobbyPhase::Reconnecting || attempting_) return;
    const std::uint64_t now = clock_->NowMs();
    if (now >= reconnectUntil_) {
        // The host kept the seat no longer than this: the game is over for this player.
        ++waitSerial_;
        EndSession();
        view_.SessionEnded(LobbyView::SessionEnd::Closed);
        RefreshGames(view_.Text(lobby_text::kNotReconnected));
        return;
    }
    // Between attempts the lobby waits until nextAttemptAt_, which a failed attempt puts
    // kReconnectPauseMs ahead.
    if (now < nextAttemptAt_) return;
    attempting_ = true;
    const std::uint64_t serial = ++waitSerial_;
    joinGivenUp_ = std::make_shared<std::atomic<bool>>(false);
    struct Rejoined {
        bool ok = false;
        std::int32_t localId = 0, hostId = 0;
    };
    worker_.Ask<Rejoined>(
        [index = joinedSession_, name = state.playerName, givenUp = joinGivenUp_](Network& network) {
            Rejoined rejoined;
            // ok stays false when the attempt was given up or the join failed.
            if (*givenUp || network.JoinSession(index) == 0) return rejoined;
            // The library shows the host the seat it kept, so the identifier comes back as it was.
            rejoined.ok = network.CreatePlayer(name) != 0;
            if (!rejoined.ok) {
                network.LeaveSession();
                return rejoined;
            }
            rejoined.localId = network.LocalId();
            rejoined.hostId = network.HostId();
            return rejoined;
        },
        [this, serial](Rejoined rejoined) { FinishReconnect(serial, rejoined.ok, rejoined.localId, rejoined.hostId); });
}

void Lobby::FinishReconnect(std::uint64_t serial, bool ok, std::int32_t localId, std::int32_t hostId) {
    // A stale attempt that got in is left; attempting_ has already been cleared by whoever changed
    // the serial, or by NewSession.
    if (serial != waitSerial_) {
        if (ok) LeaveSession();
        return;
    }
    attempting_ = false;
    if (!ok) {
        nextAttemptAt_ = clock_->NowMs() + kReconnectPauseMs;
        return;
    }
    NewSession();
    state.networklocalid = localId;
    // A host id of 0 keeps the one known before.
    if (hostId != 0) hostId_ = hostId;
    SetPhase(LobbyPhase::Member);
    Introduce();
    // Introduce does not send the plane, so it is sent here.
    SendPlane();
    AddChatLine(view_.Text(lobby_text::kReconnected), kLightGrey);
}

// ---- hosting ----

std::optional<HostFailure> Lobby::HostGame(std::string_view missionFile, const MissionFacts& mission) {
    // nullopt means either that nothing was done (not outside a game) or that the session is being
    // created; a creation failure is told later through view_.Tell.
    if (!OutsideGame()) return std::nullopt;
    std::optional<HostFailure> failure;
    // The database is read before any network call, so a missing or damaged file refuses hosting
    // with the network untouched.
    const GameDatabaseLoad load =
        LoadGameDatabaseFile(database_, mission.database, language_, view_.Text(lobby_text::kEmptyWelcome));
    const std::string file = mission.database.filename().string();
    if (load.outcome == GameDatabaseLoad::Outcome::Missing)
        failure = HostFailure{HostFailure::Reason::DatabaseMissing, file};
    else if (!load.loaded())
        failure = HostFailure{HostFailure::Reason::DatabaseDamaged,
                              file + (load.error ? " (" + load.error->Detail() + ")" : std::string())};
    if (failure) {
        view_.Tell(Describe(*failure));
        return failure;
    }
    state.gameTitle = mission.title;
    const std::uint64_t serial = ++waitSerial_;
    SetPhase(LobbyPhase::Creating);
    AddChatLine(view_.Text(lobby_text::kCreatingGame), kLightGrey);
    struct Hosted {
        Network::HostOutcome outcome;
        std::int32_t localId = 0;
        std::string publicAddress;
        std::int32_t routerNotice = 0;
    };
    worker_.Ask<Hosted>(
        [mission = std::string(missionFile), name = state.playerName + "'s game - " + mission.title,
         player = state.playerName](Network& network) {
            const Network::HostOutcome outcome = network.HostSession(mission, name, player);
            return Hosted{outcome, network.LocalId(), network.PublicAddress(), network.RouterNotice()};
        },
        [this, serial](Hosted hosted) {
            if (serial != waitSerial_) {
                // A session made for a host who has since given up is left.
                if (hosted.outcome == Network::HostOutcome::Hosted)
                    LeaveSession();
                return;
            }
            if (hosted.outcome != Network::HostOutcome::Hosted) {
                // SessionRefused has its own reason; every other outcome that is not Hosted is
                // treated as PlayerRefused.
                const HostFailure failure{hosted.outcome == Network::HostOutcome::SessionRefused
                                              ? HostFailure::Reason::SessionRefused
                                              : HostFailure::Reason::PlayerRefused,
                                          {}};
                SetPhase(LobbyPhase::Browsing);
                view_.Tell(Describe(failure));
                return;
            }
            NewSession();
            state.networklocalid = hosted.localId;
            hostId_ = -1;
            ClearPlayerRows();
            SetPhase(LobbyPhase::HostOpen);
            for (const std::string& line : database_.welcomeLines) AddChatLine(line, kLightGrey);
            // The host's own nation is moved to one the TEAMS option allows.
            SetOwnNation(NextAllowedNation(database_, state.nation));
            AddChatLine(view_.Text(lobby_text::kHosting), kLightGrey);
            KeepAllowedAircraft();
            // Where others can join: the router's outside address, or this network only. A router
            // that answers late is heard at a later player-list refresh.
            publicAnnounced_ = !hosted.publicAddress.empty();
            // Reset to FINE, so TellRouterNotice tells any other notice once.
            routerNotice_ = KORSUPPORT_ROUTER_FINE;
            // When a router notice is told, the join-address line is left out for now;
            // RefreshLobbyPlayers may add it later.
            if (!TellRouterNotice(hosted.routerNotice))
                AddChatLine(publicAnnounced_ ? view_.Text(lobby_text::kJoinAtAddress) + hosted.publicAddress
                                             : view_.Text(lobby_text::kLocalOnly),
                            kLightGrey);
            view_.HostingBegun();
        });
    return std::nullopt;
}

std::string Lobby::Describe(const HostFailure& failure) {
    switch (failure.reason) {
        case HostFailure::Reason::DatabaseMissing:
            return view_.Text(lobby_text::kHostNoDatabase) + failure.detail;
        case HostFailure::Reason::DatabaseDamaged:
            return view_.Text(lobby_text::kHostDamagedDatabase) + failure.detail;
        case HostFailure::Reason::SessionRefused:
            return view_.Text(lobby_text::kHostNoSession);
        case HostFailure::Reason::PlayerRefused:
            return view_.Text(lobby_text::kHostNoPlayer);
    }
    // Reached only for a value outside the four reasons.
    return {};
}

// ---- leaving ----

void Lobby::LeaveGame(Goodbye goodbye) {
    switch (state.phase) {
        case LobbyPhase::Joining:
            return CancelJoin();
        case LobbyPhase::Creating:
            // The session made late closes itself when its answer comes.
            ++waitSerial_;
            return SetPhase(LobbyPhase::Browsing);
        case LobbyPhase::HostOpen:
        case LobbyPhase::HostLocked:
            // The host tells every member that the game is closed.
            SendText(LobbyMessage::Close, "");
            break;
        case LobbyPhase::Member:
            // A member announces its leaving only with Goodbye::Said.
            if (goodbye == Goodbye::Said) SendText(LobbyMessage::LeftSession, state.playerName);
            break;
        case LobbyPhase::Reconnecting:
            // An attempt under way is given up; a session it got into after all is left.
            ++waitSerial_;
            // The worker's wait is cancelled and the flag set, so an attempt that has not started
            // never runs.
            attempting_ = false;
            if (joinGivenUp_) *joinGivenUp_ = true;
            worker_.CancelWait();
            break;
        default:
            return;
    }
    // Only with a provider open is the library's session left; EndSession then clears the rows and
    // the title and goes back to browsing.
    if (state.network == -1) LeaveSession();
    EndSession();
    // Leaving is the one way out that gives every aircraft back; after a kick or a close the list
    // keeps the host's set until the next game.
    database_.aircraftAllowed = GameDatabase::AllAircraft();
}

void Lobby::NewSession() {
    // Answers tagged with the old sessionSerial_ are dropped; clearing the busy flags lets the
    // next listing, read or reconnect attempt start.
    ++sessionSerial_;
    receiving_ = listingPlayers_ = historyWanted_ = attempting_ = false;
    history_.clear();
    lostAt_.clear();
    lastRows_.clear();
}

void Lobby::EndSession() {
    NewSession();
    ClearPlayerRows();
    state.gameTitle.clear();
    SetPhase(LobbyPhase::Browsing);
}

// ---- the host's controls ----

void Lobby::Lock(const std::function<void()>& beforeLine) {
    if (state.phase != LobbyPhase::HostOpen) return;
    // At most 2, and 0 when the table has no PLAYERS option; e.g. an option value starting with 4
    // gives 2.
    const std::int32_t players = std::min<std::int16_t>(MaxPlayersOption(database_), 2);
    worker_.Submit([players](Network& network) {
        network.SetSessionLong(1, 1);
        network.SetSessionLong(-6, players);
    });
    // A closed game takes nobody in, not even a player who was away.
    ForgetAwaySeats();
    SetPhase(LobbyPhase::HostLocked);
    // beforeLine runs after the phase change and before the chat line.
    if (beforeLine) beforeLine();
    AddChatLine(view_.Text(138), kLightGrey);
}

bool Lobby::CycleOptionValue(std::size_t i) {
    // Only a host in a session passes (mode 1 and host nonzero), and only with a valid index.
    if (state.mode != 1 || state.host == 0 || i >= database_.optionTable.size()) return false;
    OptionDef& option = database_.optionTable[i];
    // Frozen options change only while unlocked; a nation set (type "1") changes only through
    // ToggleNationInSet.
    if ((option.frozen && !state.unlocked) || option.type == "1") return false;
    option.current = static_cast<std::int16_t>(option.current + 1);
    // Wraps round: with 3 choices, 2 becomes 0; an empty choice list always gives 0.
    if (static_cast<std::size_t>(option.current) >= option.choices.size()) option.current = 0;
    view_.OptionsChanged();
    // Sends every option's current index, with an empty name.
    SendUpdateState("");
    return true;
}

bool Lobby::ToggleNationInSet(std::size_t i, int nation) {
    if (state.mode != 1 || state.host == 0 || !state.unlocked || i >= database_.optionTable.size()) return false;
    if (nation < 0 || nation >= kNationCount) return false;
    OptionDef& option = database_.optionTable[i];
    // The nation's bit is flipped in the current set's mask; e.g. "UKGE" (mask 5) with US (bit 2)
    // gives mask 7, code "UKUSGE". Removing the last nation gives mask 0 and code "", which is
    // never taken.
    const std::string code = NationMaskToCode(NationCodeToMask(option.CurrentText()) ^ (1 << nation));
    const auto match = std::find(option.choices.begin(), option.choices.end(), code);
    // The new set is taken only when its exact code is one of the option's choices.
    const bool changed = !code.empty() && match != option.choices.end();
    if (changed) option.current = static_cast<std::int16_t>(match - option.choices.begin());
    view_.OptionsChanged();
    // The members learn the new set as they learn every other value.
    if (changed) SendUpdateState("");
    // Runs even when the set did not change: the own nation is moved into the allowed set.
    const int allowed = NextAllowedNation(database_, state.nation);
    const bool nationChanged = allowed != state.nation;
    state.nation = static_cast<std::int16_t>(allowed);
    view_.OwnNationChanged();
    view_.WriteNetworkSetting("nationality", state.nation);
    if (nationChanged) {
        SendNation();
        view_.PlayersChanged();
    }
    return changed;
}

void Lobby::StartGame() {
    if (state.phase != LobbyPhase::HostLocked) return;
    BeginGame(true);
}

// Used by the host's StartGame (sendStart true) and by a member on receiving START (false).
void Lobby::BeginGame(bool sendStart) {
    ++waitSerial_;
    // NewSession stops reads and listings from applying during the start, and the wait serial
    // drops any other pending answer.
    NewSession();
    SetPhase(LobbyPhase::Starting);
    // The host's network goes only once every member has taken the START: a member whose answers
    // come late would otherwise read only that the host has gone.
    if (sendStart) AddChatLine(view_.Text(lobby_text::kAwaitingStart), kLightGrey);
    const std::uint64_t serial = waitSerial_;
    worker_.Ask<StartSteps>(
        [sendStart](Network& network) {
            StartSteps steps;
            network.FillPlayerSlots();
            if (sendStart) {
                // Nothing went out: nobody starts, and the game stays as it was.
                if (network.SendTextMessage(LobbyMessage::Start, "") == 0) return steps;
                // Waits up to kStartDeliveryMs; the members that did not take START come back in
                // `missed`.
                steps.missed = network.AwaitDelivery(static_cast<std::int32_t>(kStartDeliveryMs));
            }
            network.ShutdownNetwork();
            // The game information is copied after the shutdown and handed on to the launch.
            steps.info = network.netGameInfo;
            steps.shutDown = true;
            return steps;
        },
        [this, serial](StartSteps steps) {
            // A stale start is ignored entirely, even though its network may already be shut down.
            if (serial == waitSerial_) FinishStart(steps);
        });
}

void Lobby::FinishStart(const StartSteps& steps) {
    if (!steps.shutDown) {
        SetPhase(LobbyPhase::HostLocked);
        AddChatLine(view_.Text(lobby_text::kStartNotSent), kLightGrey);
        return;
    }
    for (const std::int32_t id : steps.missed) {
        // Each member that missed the START is named from its row, or by its identifier when it
        // has no row.
        const LobbyPlayer* row = Row(id);
        AddChatLine((row != nullptr ? CutAtZero(row->name) : std::to_string(id)) + view_.Text(lobby_text::kMissedStart),
                    kLightGrey);
    }
    // The library's session is gone, so the lobby counts as having no network.
    state.network = 0;
    AddChatLine("Starting game", kLightGrey);
    view_.GameStarting(BuildOptionString(database_), steps.info);
}

// ---- own choices ----

void Lobby::NextColour() {
    // The choices the game is launched with are fixed once the start has begun.
    if (state.phase == LobbyPhase::Starting) return;
    // Wraps round through the colours.
    state.colour = (state.colour + 1) % kColourCount;
    view_.OwnColourChanged();
    view_.WriteNetworkSetting("colour", state.colour);
    SendColour();
    if (LobbyPlayer* own = OwnRow()) own->colour = kColourTable[static_cast<std::size_t>(state.colour)];
    // The player list is redrawn only in a session.
    if (state.mode == 1) view_.PlayersChanged();
}

void Lobby::NextNation(const std::function<void()>& afterFlag) {
    if (state.phase == LobbyPhase::Starting) return;
    state.nation = static_cast<std::int16_t>((state.nation + 1) % kNationCount);
    // In a session the nation skips to an allowed one: with UK and GE allowed, UK (0) plus 1 gives
    // US (1), which is not allowed, so it becomes GE (2).
    if (state.mode == 1) state.nation = static_cast<std::int16_t>(NextAllowedNation(database_, state.nation));
    view_.OwnNationChanged();
    // afterFlag runs once the flag shows, before the setting is written and the nation sent.
    if (afterFlag) afterFlag();
    view_.WriteNetworkSetting("nationality", state.nation);
    SendNation();
    if (LobbyPlayer* own = OwnRow()) own->nation = state.nation;
    if (state.mode == 1) view_.PlayersChanged();
}

std::vector<int> Lobby::AllowedAircraft() const {
    std::vector<int> allowed;
    for (std::size_t i = 0; i < kAircraftCount; ++i)
        if (database_.aircraftAllowed[i]) allowed.push_back(static_cast<int>(i));
    return allowed;
}

void Lobby::ChooseAircraft(int plane) {
    // Refused during a start, for an index out of range, or for an aircraft the host has excluded.
    if (state.phase == LobbyPhase::Starting || plane < 0 || plane >= static_cast<int>(kAircraftCount) ||
        !database_.aircraftAllowed[static_cast<std::size_t>(plane)])
        return;
    state.plane = static_cast<std::int16_t>(plane);
    view_.OwnAircraftChanged();
    view_.WriteNetworkSetting("aircraft", state.plane);
    SendPlane();
    // The aircraft's name is the text at kAircraftNames plus the plane's index.
    AddChatLine(view_.Text(lobby_text::kOwnAircraft) + view_.Text(lobby_text::kAircraftNames + state.plane) + ".",
                kLightGrey);
}

void Lobby::SetPlayerName(std::string_view typed) {
    // An empty entry keeps the old name.
    if (!typed.empty()) state.playerName = std::string(typed);
}

// ---- the player list ----

bool Lobby::TellRouterNotice(std::int32_t notice) {
    // Returns true only when a line was added. A repeated notice, or FINE, says nothing, so
    // BEHIND_ANOTHER twice gives its line once.
    if (notice == routerNotice_ || notice == KORSUPPORT_ROUTER_FINE) return false;
    routerNotice_ = notice;
    if (notice == KORSUPPORT_ROUTER_BEHIND_ANOTHER) {
        AddChatLine(view_.Text(lobby_text::kBehindAnotherRouter), kLightGrey);
    } else if (notice == KORSUPPORT_ROUTER_FORWARDING_LOST) {
        AddChatLine(view_.Text(lobby_text::kForwardingLost), kLightGrey);
    } else {
        // An unknown notice is stored but not told.
        return false;
    }
    return true;
}

void Lobby::RefreshLobbyPlayers() {
    // While reconnecting, each refresh tick makes a reconnect attempt instead of a listing.
    if (state.phase == LobbyPhase::Reconnecting) return TryReconnect();
    // listingPlayers_ keeps one listing on the worker at a time.
    if (state.network == 0 || listingPlayers_) return;
    listingPlayers_ = true;
    struct Listed {
        std::vector<std::pair<std::string, std::int32_t>> players;
        std::string publicAddress;
        std::int32_t routerNotice = 0;
    };
    const bool hosting = state.host == -1;
    // The public address is asked for only while hosting, and only until it has been announced.
    const bool askAddress = hosting && !publicAnnounced_;
    worker_.Ask<Listed>(
        [askAddress, hosting](Network& network) {
            network.RefreshPlayerList();
            Listed listed;
            if (askAddress) listed.publicAddress = network.PublicAddress();
            if (hosting) listed.routerNotice = network.RouterNotice();
            for (std::size_t i = 0; i < static_cast<std::size_t>(network.playerCount); ++i)
                listed.players.emplace_back(network.playerNames[i], network.PlayerId(i));
            return listed;
        },
        [this, serial = sessionSerial_](Listed listed) {
            // A listing from an earlier session is dropped; NewSession has already cleared
            // listingPlayers_.
            if (serial != sessionSerial_) return;
            listingPlayers_ = false;
            if (!publicAnnounced_ && !listed.publicAddress.empty()) {
                publicAnnounced_ = true;
                AddChatLine(view_.Text(lobby_text::kJoinAtAddress) + listed.publicAddress, kLightGrey);
            }
            TellRouterNotice(listed.routerNotice);
            if (listed.players.empty()) {
                ClearPlayerRows();
                view_.PlayersCleared();
                return;
            }
            std::vector<LobbyPlayer> rows;
            for (auto& [name, id] : listed.players) {
                LobbyPlayer row{std::move(name), id};
                // A listed row keeps the colour and nation its earlier row had, and a choice heard
                // before the player was listed (unlisted_) overrides them.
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
            // unlisted_ is emptied after every listing, including choices for ids that this
            // listing did not include.
            unlisted_.clear();
            // A host's rows also get the away seats through HostRows.
            state.players = state.host == -1 ? HostRows(std::move(rows)) : std::move(rows);
            view_.PlayersChanged();
        });
}

std::vector<LobbyPlayer> Lobby::HostRows(std::vector<LobbyPlayer> listed) {
    const std::uint64_t now = clock_->NowMs();
    for (LobbyPlayer& row : listed) {
        // A lost player that the library lists again is back in its seat: it is no longer lost,
        // and the chat says so.
        if (const auto lost = lostAt_.find(row.id); lost != lostAt_.end()) {
            // Back in its seat: the library gave it its identifier again.
            lostAt_.erase(lost);
            AddChatLine(CutAtZero(row.name) + view_.Text(lobby_text::kPlayerBack), kLightGrey);
        }
        // lastRows_ remembers each listed player's latest row, so an away seat can still be shown.
        lastRows_[row.id] = row;
    }
    for (auto lost = lostAt_.begin(); lost != lostAt_.end();) {
        const auto last = lastRows_.find(lost->first);
        // A seat is given up once kSeatKeptMs has passed since the loss, or when the player was
        // never listed; the chat names it as gone only when its row is known.
        if (now - lost->second >= kSeatKeptMs || last == lastRows_.end()) {
            if (last != lastRows_.end())
                AddChatLine(CutAtZero(last->second.name) + " " + view_.Text(lobby_text::kLeft), kLightGrey);
            lost = lostAt_.erase(lost);
            continue;
        }
        // A seat still kept shows as its last row, marked away.
        LobbyPlayer away = last->second;
        away.away = true;
        listed.push_back(std::move(away));
        ++lost;
    }
    return listed;
}

void Lobby::ForgetAwaySeats() {
    // Clearing lostAt_ makes the next HostRows add no away rows.
    lostAt_.clear();
    const auto gone = std::remove_if(state.players.begin(), state.players.end(), [](const LobbyPlayer& p) { return p.away; });
    if (gone == state.players.end()) return;
    state.players.erase(gone, state.players.end());
    view_.PlayersChanged();
}

int Lobby::AwayCount() const {
    return static_cast<int>(
        std::count_if(state.players.begin(), state.players.end(), [](const LobbyPlayer& p) { return p.away; }));
}

std::string Lobby::AwayQuestion() {
    const int away = AwayCount();
    // Empty when nobody is away; otherwise one text for a single player, or the count followed by
    // a text, e.g. "3" plus the plural line.
    if (away == 0) return {};
    return away == 1 ? view_.Text(lobby_text::kOnePlayerAway) : std::to_string(away) + view_.Text(lobby_text::kPlayersAway);
}

void Lobby::OnPlayerLost(const MessageBuffer& message) {
    // Only a host acts; IsFromOwnLibrary has already checked that the message came from its own
    // identifier.
    if (state.host != -1) return;
    const std::int32_t id = GetInt32(message, 2);
    // The identifier at byte offset 2 is ignored when it is 0, the host's own, or never listed.
    if (id == 0 || id == state.networklocalid || !lastRows_.contains(id)) return;
    lostAt_[id] = clock_->NowMs();
    // The library's list may have dropped the member already: its row comes back as away.
    state.players = HostRows([&] {
        std::vector<LobbyPlayer> listed;
        for (const LobbyPlayer& row : state.players)
            if (!row.away && row.id != id) listed.push_back(row);
        return listed;
    }());
    view_.PlayersChanged();
}

void Lobby::OnMemberTooSlow(const MessageBuffer& message) {
    if (state.host != -1) return;
    // Said in the chat; its seat is kept like that of any member whose connection went.
    if (const auto last = lastRows_.find(GetInt32(message, 2)); last != lastRows_.end())
        AddChatLine(CutAtZero(last->second.name) + view_.Text(lobby_text::kTooSlow), kLightGrey);
    OnPlayerLost(message);
}

// Only a host tells the refused player's text.
void Lobby::OnJoinRefused(const MessageBuffer& message) {
    if (state.host != -1) return;
    AddChatLine(ReadTextBody(message) + view_.Text(lobby_text::kRefusedKicked), kLightGrey);
}

void Lobby::ClearPlayerRows() {
    // Rows stay with their ids and nations; only names and colours are blanked.
    for (LobbyPlayer& row : state.players) {
        row.name.clear();
        row.colour = Rgb{};
    }
    unlisted_.clear();
}

// ---- sending ----

void Lobby::LeaveSession() {
    // Queued without waiting for the result.
    worker_.Submit([](Network& network) { network.LeaveSession(); });
}

void Lobby::SendText(LobbyMessage kind, std::string text) {
    worker_.Submit([kind, text = std::move(text)](Network& network) { network.SendTextMessage(kind, text); });
}

void Lobby::SendBytes(LobbyMessage kind, std::vector<std::uint8_t> body) {
    worker_.Submit([kind, body = std::move(body)](Network& network) { network.SendByteMessage(kind, body); });
}

void Lobby::SendChat(std::string_view line, const std::function<void()>& beforeSending) {
    // The own line shows at once and goes into the history, which a host passes on to each player
    // who joins later.
    if (line.empty()) return;
    AddChatLine(state.playerName + ": " + std::string(line), kColourTable[static_cast<std::size_t>(state.colour)]);
    KeepInHistory(state.colour, state.playerName + ": " + std::string(line));
    if (beforeSending) beforeSending();
    // beforeSending has run before the line goes out.
    SendText(LobbyMessage::TextMessage, ChatMessageText(state.colour, state.playerName, line));
}

void Lobby::SendColour() {
    SendBytes(LobbyMessage::ColourChange, ChoiceBody(static_cast<std::uint8_t>(state.colour), state.networklocalid));
}

void Lobby::SendNation() {
    SendBytes(LobbyMessage::NationChange, ChoiceBody(static_cast<std::uint8_t>(state.nation), state.networklocalid));
}

void Lobby::SendPlane(std::size_t bodySize) {
    SendBytes(LobbyMessage::PlaneChange,
              ChoiceBody(static_cast<std::uint8_t>(state.plane), state.networklocalid, bodySize));
}

void Lobby::Kick(std::int32_t id) {
    // Only a host in a session can kick.
    if (state.host != -1 || state.mode != 1) return;
    SendText(LobbyMessage::Kick, NumberText(id));
    // The kick holds: the library refuses the player's address and seat while the game lasts.
    worker_.Submit([id](Network& network) { network.BanPlayer(id); });
    // A kicked player whose seat was being kept loses its away row at once.
    if (lostAt_.erase(id) != 0) {
        const auto gone = std::remove_if(state.players.begin(), state.players.end(),
                                         [id](const LobbyPlayer& p) { return p.away && p.id == id; });
        state.players.erase(gone, state.players.end());
        view_.PlayersChanged();
    }
}

void Lobby::SendUpdateState(std::string_view name) {
    GameState sent;
    // Only the first kStateOptionCount options are sent, each as its current index in one byte.
    for (std::size_t j = 0; j < kStateOptionCount && j < database_.optionTable.size(); ++j)
        sent.options[j] = static_cast<std::uint8_t>(database_.optionTable[j].current);
    // The name is cut to kStateNameSize characters, on a character boundary.
    sent.name = std::string(name.substr(0, Utf8Prefix(name, kStateNameSize)));
    worker_.Submit([sent](Network& network) { network.SendGameState(sent); });
}

// ---- receiving ----

void Lobby::HandleNextMessage() {
    // The session of a member trying to get back in is gone: nothing is read until it is back.
    if (state.mode != 1 || state.phase == LobbyPhase::Reconnecting || receiving_) return;
    // receiving_ keeps one read on the worker at a time; NewSession clears it.
    receiving_ = true;
    struct Received {
        MessageBuffer message{};
        std::int32_t sender = 0, sessionHost = 0;
    };
    // One message a tick; the lines of a chat history, which say nothing to the protocol, are
    // read together with the message after them, so that they never hold up a START.
    worker_.Ask<std::vector<Received>>(
        [](Network& network) {
            std::vector<Received> received;
            // Reads while ReceiveMessage returns 2, and at most kHistoryReadLimit messages. It
            // stops after the first message that is not a history line: two history lines then an
            // UpdateState make one batch of three, while an UpdateState alone makes a batch of
            // one.
            for (std::size_t i = 0; i < kHistoryReadLimit && network.ReceiveMessage() == 2; ++i) {
                // Each message is kept with its sender and the session's host at the time it was
                // read.
                received.push_back({network.messageBuffer, network.MessageSender(), network.SessionHost()});
                if (network.messageBuffer[1] != static_cast<std::uint8_t>(LobbyMessage::ChatHistory)) break;
            }
            return received;
        },
        [this, serial = sessionSerial_](std::vector<Received> received) {
            if (serial != sessionSerial_) return;
            receiving_ = false;
            for (const Received& one : received) {
                // A message may end the session the rest belonged to.
                if (serial != sessionSerial_) return;
                HandleMessage(one.message, one.sender, one.sessionHost);
            }
        });
}

void Lobby::HandleMessage(const MessageBuffer& message, std::int32_t sender, std::int32_t sessionHost) {
    if (state.mode != 1) return;
    // Byte 1 holds the kind; codes outside 1 to kLastLobbyMessage are ignored.
    const std::uint8_t code = message[1];
    if (code < 1 || code > kLastLobbyMessage) return;
    const auto kind = static_cast<LobbyMessage>(code);
    if (IsHostOnly(kind) && !FromHost(sender, sessionHost)) return;
    // The library's own reports are obeyed only by a host, and only with its own nonzero
    // identifier as sender.
    if (IsFromOwnLibrary(kind) && (state.host != -1 || sender == 0 || sender != state.networklocalid)) return;
    switch (kind) {
        case LobbyMessage::Kick:
            return OnKick(message);
        case LobbyMessage::Start:
            return BeginGame(false);
        case LobbyMessage::Close:
            return OnClose();
        case LobbyMessage::PingHost:
            return OnPingHost(sender);
        case LobbyMessage::ConfigChange:
            return OnConfigChange();
        case LobbyMessage::UpdateState:
            return OnUpdateState(message);
        case LobbyMessage::ColourChange:
            return OnColourChange(message, sender);
        case LobbyMessage::TextMessage:
            return OnTextMessage(message);
        case LobbyMessage::HostId:
            return OnHostId(message);
        case LobbyMessage::RequestHostId:
            return OnRequestHostId();
        case LobbyMessage::NationChange:
            return OnNationChange(message, sender);
        case LobbyMessage::LeftSession:
            return OnLeftSession(message);
        case LobbyMessage::JoinedSession:
            return OnJoinedSession(message);
        case LobbyMessage::PlaneChange:
            return OnPlaneChange(message, sender);
        case LobbyMessage::PlaneExcludeState:
            return OnPlaneExcludeState(message);
        case LobbyMessage::ChatHistory:
            return OnChatHistory(message);
        case LobbyMessage::ConnectionLost:
            return OnConnectionLost();
        case LobbyMessage::JoinRefused:
            return OnJoinRefused(message);
        case LobbyMessage::PlayerLost:
            return OnPlayerLost(message);
        case LobbyMessage::MemberTooSlow:
            return OnMemberTooSlow(message);
    }
}

// The host never receives its own messages, so a hosting lobby obeys none of the host's kinds.
bool Lobby::FromHost(std::int32_t sender, std::int32_t sessionHost) const {
    // Only a member (host 0) accepts a message, and only from a nonzero sender who is the
    // session's host.
    return state.host == 0 && sender != 0 && sender == sessionHost;
}

LobbyPlayer* Lobby::Row(std::int32_t id) {
    // The first row with that id; the pointer stays valid only until state.players changes.
    const auto row =
        std::find_if(state.players.begin(), state.players.end(), [&](const LobbyPlayer& p) { return p.id == id; });
    return row != state.players.end() ? &*row : nullptr;
}

LobbyPlayer* Lobby::OwnRow() {
    return Row(state.networklocalid);
}

void Lobby::SetOwnNation(int nation) {
    // Nothing is sent here; callers send the nation when the others must learn it.
    state.nation = static_cast<std::int16_t>(nation);
    view_.OwnNationChanged();
    view_.WriteNetworkSetting("nationality", state.nation);
}

void Lobby::KeepAllowedAircraft() {
    const auto& allowed = database_.aircraftAllowed;
    // An allowed plane is kept; otherwise the lowest allowed one is taken, and with none allowed
    // the plane stays.
    if (allowed[static_cast<std::size_t>(state.plane)]) return;
    const auto lowest = std::find(allowed.begin(), allowed.end(), true);
    if (lowest == allowed.end()) return;
    state.plane = static_cast<std::int16_t>(lowest - allowed.begin());
    view_.OwnAircraftChanged();
    view_.WriteNetworkSetting("aircraft", state.plane);
    AddChatLine(view_.Text(lobby_text::kOwnAircraft) + view_.Text(lobby_text::kAircraftNames + state.plane) + ".",
                kLightGrey);
}

void Lobby::OnKick(const MessageBuffer& message) {
    const long long named = LeadingNumber(ReadTextBody(message));
    // Only a kick naming this player's own identifier applies; e.g. a body of "12" ends the game
    // only for player 12.
    if (named != state.networklocalid) return;
    // The library's session is left before the lobby's state is reset.
    LeaveSession();
    EndSession();
    AddChatLine(view_.Text(lobby_text::kKicked), kLightGrey);
    view_.SessionEnded(LobbyView::SessionEnd::Kicked);
    RefreshGames();
}

void Lobby::OnClose() {
    LeaveSession();
    EndSession();
    view_.SessionEnded(LobbyView::SessionEnd::Closed);
    // The games are fetched again first, so the closing line stands last in the chat.
    RefreshGames(view_.Text(lobby_text::kHostClosed));
}

void Lobby::OnPingHost(std::int32_t sender) {
    if (state.host == -1) {
        // A player who has just joined reads what was said before, then the game's state.
        for (const HistoryLine& line : history_)
            SendBytes(LobbyMessage::ChatHistory, ChatHistoryBody(sender, line.colour, line.text));
        // An empty line ends the history, so that the player knows its welcome comes next.
        SendBytes(LobbyMessage::ChatHistory, ChatHistoryBody(sender, 0, ""));
        SendUpdateState(state.playerName);
        const auto body = PlaneExcludeBody(database_.aircraftAllowed);
        SendBytes(LobbyMessage::PlaneExcludeState, {body.begin(), body.end()});
    }
    // Every lobby that hears the ping, host or member, sends its own nation and colour, so the
    // newcomer can fill its rows.
    SendOwnChoices();
}

void Lobby::SendOwnChoices() {
    SendNation();
    SendColour();
}

void Lobby::OnConfigChange() {
    view_.OptionsChanged();
}

void Lobby::OnUpdateState(const MessageBuffer& message) {
    state.gameState = DecodeGameState(message);
    auto& table = database_.optionTable;
    for (std::size_t j = 0; j < kStateOptionCount && j < table.size(); ++j) {
        const std::uint8_t value = state.gameState.options[j];
        // Only a value within the option's choices is taken; any other keeps the current index.
        if (value < table[j].choices.size()) table[j].current = value;
    }
    const int nation = NextAllowedNation(database_, state.nation);
    // A change of TEAMS may exclude the own nation, which then moves and is announced.
    if (nation != state.nation) {
        SetOwnNation(nation);
        SendNation();
    }
    view_.OptionsChanged();
}

void Lobby::OnColourChange(const MessageBuffer& message, std::int32_t sender) {
    const PlayerChoice choice = ReadChoice(message);
    // A colour out of range, or a body that names someone other than its sender, is ignored, so no
    // player can set another's colour.
    if (choice.index >= kColourCount || choice.id != sender) return;
    if (LobbyPlayer* row = Row(sender))
        row->colour = kColourTable[choice.index];
    else
        unlisted_[sender].colour = kColourTable[choice.index];
    view_.PlayersChanged();
}

void Lobby::OnTextMessage(const MessageBuffer& message) {
    const ChatMessage chat = ReadChatMessage(message);
    // A chat line with a colour out of range is dropped entirely.
    if (chat.colour < 0 || chat.colour >= kColourCount) return;
    AddChatLine(chat.line, kColourTable[static_cast<std::size_t>(chat.colour)]);
    KeepInHistory(static_cast<int>(chat.colour), chat.line);
}

void Lobby::KeepInHistory(int colour, std::string line) {
    history_.push_back({colour, std::move(line)});
    // Keeps at most kLineCount lines, dropping the oldest.
    if (history_.size() > ChatPanel::kLineCount) history_.pop_front();
}

void Lobby::OnChatHistory(const MessageBuffer& message) {
    const ChatHistoryLine history = ReadChatHistory(message);
    // Only lines addressed to this player with a valid colour are used.
    if (history.addressee != state.networklocalid || history.chat.colour < 0 || history.chat.colour >= kColourCount)
        return;
    // An empty line ends the history.
    if (history.chat.line.empty()) historyWanted_ = false;
    if (!historyWanted_) return;
    // Marked, so that nobody answers a line said before they came; above the welcome and whatever
    // followed it.
    const std::string line = "\u00B7 " + history.chat.line;
    const Rgb colour = kColourTable[static_cast<std::size_t>(history.chat.colour)];
    // below is the number of lines added since the welcome began, so each history line goes just
    // above the welcome; e.g. two welcome lines and one join line give below 3.
    chat.Insert(static_cast<std::size_t>(chat.LinesAdded() - welcomeMark_), line, colour);
    view_.ChatLineAdded(line, colour);
}

void Lobby::OnHostId(const MessageBuffer& message) {
    // A number too large for an identifier is clamped, not wrapped.
    const std::int32_t id = ToInt32(LeadingNumber(ReadTextBody(message)));
    // Stored only: the mark behind the host's row shows at the list's next drawing.
    hostId_ = id;
    worker_.Submit([id](Network& network) { network.SetHostId(id); });
}

void Lobby::OnRequestHostId() {
    // Only a host answers, with its own local identifier.
    if (state.host == -1) SendText(LobbyMessage::HostId, NumberText(state.networklocalid));
}

void Lobby::OnNationChange(const MessageBuffer& message, std::int32_t sender) {
    const PlayerChoice choice = ReadChoice(message);
    if (choice.index >= kNationCount || choice.id != sender) return;
    if (LobbyPlayer* row = Row(sender))
        row->nation = choice.index;
    else
        unlisted_[sender].nation = choice.index;
    view_.PlayersChanged();
}

void Lobby::OnLeftSession(const MessageBuffer& message) {
    AddChatLine(ReadTextBody(message) + " " + view_.Text(lobby_text::kLeft), kLightGrey);
}

void Lobby::OnJoinedSession(const MessageBuffer& message) {
    AddChatLine(ReadTextBody(message) + " " + view_.Text(lobby_text::kJoined), kLightGrey);
}

void Lobby::OnPlaneChange(const MessageBuffer& message, std::int32_t sender) {
    const PlayerChoice choice = ReadChoice(message);
    if (choice.index >= kAircraftCount || choice.id != sender) return;
    // Rows do not store the plane, so the change shows only as a chat line.
    for (const LobbyPlayer& row : state.players)
        if (row.id == sender)
            AddChatLine(CutAtZero(row.name) + view_.Text(lobby_text::kFliesThe) +
                            view_.Text(lobby_text::kAircraftNames + choice.index) + ".",
                        kLightGrey);
    view_.PlayersChanged();
}

void Lobby::OnPlaneExcludeState(const MessageBuffer& message) {
    // The host's set replaces the one in use, and the own plane is moved to an allowed one.
    database_.aircraftAllowed = ReadPlaneExclude(message);
    KeepAllowedAircraft();
    SendPlane(12);
}

}  // namespace altavex
