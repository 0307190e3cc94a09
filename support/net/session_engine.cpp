/*
 * Runs one network session, as its host or as a member, over ENet, together with the discovery
 * queries and directory listing that find sessions. The caller's thread picks a provider with
 * Initialise, lists sessions, hosts through CreateSession, then creates its player, sends and
 * receives. A service thread started by StartService polls the ENet socket, the discovery socket
 * and a wake eventfd, and handles every ENet event in ServiceLocked. The roster, seats, inbox and
 * role are shared by both threads under mutex_; changed_ and serviced_ wake callers that wait on
 * them. Close joins the service thread before it takes the session apart.
 */
#include "support/net/session_engine.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "support/net/server_address.h"
#include "base/text_encoding.h"
#include "support/net/directory_client.h"
#include "support/net/directory_lister.h"
#include "support/net/system_random.h"
#include "support/net/network_libraries.h"
#include "support/net/library_messages.h"
#include "support/net/session_enet.h"

#include "support/records/byte_codec.h"

namespace altavex {
namespace {

using session_enet::GoodbyeData;
using session_enet::Lib;
using session_enet::SendPacket;
using session_enet::SetTimeouts;

using SteadyClock = std::chrono::steady_clock;
// How often a join in its handshake looks whether it was given up.
constexpr long long kGiveUpLookMs = 50;

// How often the service thread looks at ENet when nothing arrives: its pings, retransmissions
// and timeouts run on this tick.
constexpr int kServiceTickMs = 100;
// The least time between two passes over ENet. A busy host thus reads many datagrams and sends
// its relays and acknowledgements in one pass, bundled per peer, instead of waking and sending
// for every datagram.
constexpr auto kServiceBatch = std::chrono::milliseconds(30);
// The longest a closing session waits for its peers to take what was sent before the goodbye.
constexpr auto kGoodbyeWait = std::chrono::milliseconds(250);
constexpr std::size_t kMaxDatagram = 512;
// Every provider identifier is this prefix followed by one byte, the provider number. GetProvider
// writes it and Initialise checks it.
constexpr std::array<std::uint8_t, kProviderIdSize - 1> kProviderIdPrefix = {'a', 'l', 't', 'a', 'v', 'e', 'x', '.',
                                                                             'n', 'e', 't', '.', 'p', 'r', 'v'};
// A session keeps the seats of everyone who was in it (a ban may name one long gone); only past
// this many are those whose hold ran out forgotten, so that reconnecting in a loop fills nothing.
constexpr std::size_t kSeatsKept = 4096;

// Puts a name into the fixed-size, zero-padded form that player lists and player requests carry.
wire::FixedName NameBytes(std::string_view name) {
    wire::FixedName bytes{};
    PutText(bytes, name, TextForm::ZeroPadded);
    return bytes;
}

wire::SessionText SessionTextBytes(std::string_view text) {
    wire::SessionText bytes{};
    PutText(bytes, text, TextForm::ZeroPadded);
    return bytes;
}

// Compares address and port only, both kept in network byte order as the socket calls give them.
// The family and padding are not compared.
bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// The clock used when the constructor is given none. It lives as long as the program, so clock_
// can point at it.
const SystemClock systemClock;

// Provider 0 is the local network. Any number other than kInternetProvider names the favourite at
// id - 1, so id 2 is the second favourite.
std::string ProviderName(const NetworkSettings& settings, std::size_t id) {
    if (id == SessionEngine::kInternetProvider) return "Internet";
    return id == 0 ? "Local network" : "Server " + settings.favourites[id - 1];
}

// The identifier byte of the provider at a place of the list: the local network, the internet
// game list when a broker is named, then the favourites.
std::optional<std::size_t> ProviderAt(const NetworkSettings& settings, std::size_t place) {
    // Favourites past kMaxFavourites are never offered, which matches the check in Initialise.
    const std::size_t favourites = std::min(settings.favourites.size(), kMaxFavourites);
    if (place == 0) return 0;
    if (settings.directory.Enabled() && place == 1) return SessionEngine::kInternetProvider;
    // With a directory and 3 favourites, place 2 gives favourite 1 and place 4 gives 3, while
    // place 5 gives 4, which is past 3, so it gives none. Without a directory, place 1 is already
    // favourite 1.
    const std::size_t favourite = place - (settings.directory.Enabled() ? 1 : 0);
    if (favourite > favourites) return std::nullopt;
    return favourite;
}


}  // namespace

// random_ is seeded once and feeds only NewPlayerId. Session tokens and seat tokens come from the
// system random source.
SessionEngine::SessionEngine(NetworkSettings settings, const Clock* clock)
    : clock_(clock != nullptr ? clock : &systemClock), settings_(std::move(settings)), random_(std::random_device{}()) {}

// Terminate closes the session first, so the service thread is joined before any member it uses is
// destroyed.
SessionEngine::~SessionEngine() {
    Terminate();
}

// The new settings reach later calls and service passes. A host or socket already opened keeps its
// ports.
void SessionEngine::Configure(NetworkSettings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

void SessionEngine::SetJoinAddress(std::uint32_t address) {
    std::lock_guard lock(mutex_);
    joinAddress_ = address;
}

// Fills one record of the provider list and returns 1. It returns 0 and leaves the record
// untouched for a negative index or one past the last provider.
std::int32_t SessionEngine::GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record) {
    std::lock_guard lock(mutex_);
    const auto provider = index < 0 ? std::nullopt : ProviderAt(settings_, static_cast<std::size_t>(index));
    if (!provider) return 0;
    PutText(FieldBytes(record, kProviderName), ProviderName(settings_, *provider), TextForm::ZeroPadded);
    auto id = FieldBytes(record, kProviderId);
    std::copy(kProviderIdPrefix.begin(), kProviderIdPrefix.end(), id.begin());
    // The provider number goes in the last identifier byte. The prefix fills the kProviderIdSize -
    // 1 bytes before it.
    id.back() = static_cast<std::uint8_t>(*provider);
    return 1;
}

std::int32_t SessionEngine::Initialise(std::span<const std::uint8_t, kProviderIdSize> provider) {
    // Close takes mutex_ itself and joins the service thread, so it must run before the lock is
    // taken here.
    Close();
    std::lock_guard lock(mutex_);
    provider_.reset();
    const std::size_t index = provider.back();
    // The internet number counts only while a directory is enabled. Otherwise that byte is checked
    // against the favourites count like any other.
    const bool internet = index == kInternetProvider && settings_.directory.Enabled();
    if (!std::equal(kProviderIdPrefix.begin(), kProviderIdPrefix.end(), provider.begin()) ||
        (!internet && index > std::min(settings_.favourites.size(), kMaxFavourites)))
        return 0;
    // When an identifier is refused, provider_ stays empty, so later listing and hosting calls
    // return 0.
    provider_ = index;
    return 1;
}

std::int32_t SessionEngine::ListSessions(std::span<std::uint8_t> records) {
    NetworkSettings settings;
    std::size_t provider = 0;
    std::uint64_t nonce = 0;
    std::string clientId;
    {
        // Settings and provider are copied under the lock and the lock is let go for the slow
        // part: the directory request, name resolution and the wait for answers. The service
        // thread is not held up meanwhile.
        std::lock_guard lock(mutex_);
        if (!provider_) return 0;
        settings = settings_;
        provider = *provider_;
        // A fresh nonce for each listing lets late answers to an earlier query be told apart and
        // ignored.
        nonce = SystemRandom64();
        clientId = NewListerClientId();
    }
    if (provider == kInternetProvider) {
        InternetListing listing = ListInternetSessions(settings, records, clientId);
        // NoDirectory when the directory request reported a problem, NoAnswer when it worked but
        // listed nothing, None otherwise.
        const ListProblem problem = !listing.problem.empty() ? ListProblem::NoDirectory
                                    : listing.count == 0     ? ListProblem::NoAnswer
                                                             : ListProblem::None;
        SetLastProblem(problem, listing.problem.empty() && listing.count == 0 ? "no game is listed on the internet"
                                                                              : std::move(listing.problem));
        return listing.count;
    }
    // The number of whole records that fit the caller's buffer, capped at kSessionListCapacity. A
    // buffer of two and a half records holds 2.
    const std::size_t capacity = std::min(records.size() / kSessionInfoSize, kSessionListCapacity);

    sockaddr_in target{};
    if (provider == 0) {
        target.sin_family = AF_INET;
        // On the local network the query goes to the configured broadcast address on the discovery
        // port.
        target.sin_port = htons(settings.discoveryPort);
        if (inet_pton(AF_INET, settings.broadcast.c_str(), &target.sin_addr) != 1) return 0;
    } else {
        // A favourite's address gets the discovery port when it names no port. Resolving it waits
        // at most kResolveWait.
        const auto parsed = ParseServerAddress(settings.favourites[provider - 1], settings.discoveryPort);
        if (const auto* error = std::get_if<AddressError>(&parsed)) {
            SetLastProblem(ListProblem::BadAddress, error->text);
            return 0;
        }
        const ServerAddress& server = std::get<ServerAddress>(parsed);
        const Resolved resolved = ResolveServerAddress(server, kResolveWait);
        if (resolved.problem != ResolveProblem::None) {
            SetLastProblem(ListProblem::NotResolved,
                           server.host + (resolved.problem == ResolveProblem::TimedOut
                                              ? ": the name server did not answer in time"
                                              : ": no such name"));
            return 0;
        }
        target = resolved.address;
    }

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetLastProblem(ListProblem::Failed, std::strerror(errno));
        return 0;
    }
    const int on = 1;
    // Sending to a broadcast address needs SO_BROADCAST. For a single favourite it changes
    // nothing.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const wire::Bytes query = wire::EncodeQuery(nonce);
    if (sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0) {
        SetLastProblem(ListProblem::Failed, std::strerror(errno));
        close(fd);
        return 0;
    }

    struct Found {
        std::uint32_t address;
        std::uint16_t port;
        std::uint64_t token;
    };
    std::vector<Found> found;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(settings.listWaitMs);
    // Answers are collected until the buffer is full or listWaitMs has passed since sending. Each
    // poll waits only for the time left, so a stream of unrelated datagrams cannot stretch the
    // deadline.
    while (found.size() < capacity) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        if (left <= 0) break;
        pollfd wait{fd, POLLIN, 0};
        // A poll that timed out or was interrupted loops back to the deadline check, which then
        // ends the loop once time is up.
        if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
        std::array<std::uint8_t, kMaxDatagram> datagram{};
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        // With MSG_TRUNC, recvfrom returns the datagram's full length. A datagram longer than
        // kMaxDatagram is therefore seen and skipped, not read cut short.
        const ssize_t size =
            recvfrom(fd, datagram.data(), datagram.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size <= 0 || static_cast<std::size_t>(size) > datagram.size()) continue;
        // A favourite's answer must come from the favourite; any host may answer a broadcast.
        if (provider != 0 && !SameEndpoint(from, target)) continue;
        const auto answer = wire::DecodeAnswer(std::span(datagram.data(), static_cast<std::size_t>(size)));
        // Only answers carrying this query's nonce count. An answer with port 0 gives nothing to
        // connect to and is skipped.
        if (!answer || answer->nonce != nonce || answer->port == 0) continue;
        const Found session{from.sin_addr.s_addr, answer->port, answer->token};
        // The same session can answer more than once. A repeat with the same address, port and
        // token fills no second record.
        if (std::any_of(found.begin(), found.end(), [&](const Found& f) {
                return f.address == session.address && f.port == session.port && f.token == session.token;
            }))
            continue;
        // Records are packed back to back: the n-th session found goes at n × kSessionInfoSize.
        // The record is zeroed first, so fields that are not written stay zero.
        auto record = records.subspan(found.size() * kSessionInfoSize, kSessionInfoSize);
        std::fill(record.begin(), record.end(), std::uint8_t{0});
        std::copy(answer->name.begin(), answer->name.end(), FieldBytes(record, kSessionName).begin());
        std::copy(answer->mission.begin(), answer->mission.end(), FieldBytes(record, kSessionMission).begin());
        // The address is copied as the socket gave it, in network byte order.
        std::memcpy(FieldBytes(record, kSessionAddress).data(), &session.address, 4);
        PutInt32(record, kSessionPort.offset, session.port);
        // The 64-bit token is stored as two 32-bit halves, low half first: a token of 2^32 + 5 is
        // written as 5, then 1.
        PutInt32(record, kSessionToken.offset, static_cast<std::int32_t>(session.token));
        PutInt32(record, kSessionToken.offset + 4, static_cast<std::int32_t>(session.token >> 32));
        PutInt32(record, kSessionListed.offset, answer->listed ? 1 : 0);
        found.push_back(session);
    }
    close(fd);
    // A listing that finds anything clears the last problem, so LastProblem always describes the
    // most recent listing.
    if (found.empty())
        SetLastProblem(ListProblem::NoAnswer, provider == 0 ? "no session answered on the local network"
                                                            : settings.favourites[provider - 1] + " did not answer");
    else
        SetLastProblem(ListProblem::None, "");
    return static_cast<std::int32_t>(found.size());
}

std::int32_t SessionEngine::CreateSession(std::string_view mission, std::string_view name,
                                          std::span<std::uint8_t, kNetGameInfoSize> info) {
    if (OpenHostedSession(mission, name, info) == 0) return 0;
    // The router is asked on the mapping's own thread; hosting waits for it a bounded time so
    // that the public address is known when the host first asks for it.
    PortMapping* mapping = nullptr;
    {
        std::lock_guard lock(mutex_);
        mapping = mapping_.get();
    }
    // The wait happens after mutex_ is released, so the service thread keeps servicing ENet while
    // the router is asked.
    if (mapping != nullptr) mapping->WaitSettled(kMappingWait);
    return 1;
}

std::int32_t SessionEngine::OpenHostedSession(std::string_view mission, std::string_view name,
                                                std::span<std::uint8_t, kNetGameInfoSize> info) {
    Close();
    std::lock_guard lock(mutex_);
    if (!provider_) return 0;
    // ENET_HOST_ANY listens on every interface. A gamePort of 0 lets the system pick the port.
    ENetAddress address{ENET_HOST_ANY, settings_.gamePort};
    // Room for kMaxMembers peers. The host's own player needs no peer, which is why the listing's
    // maximum is one more.
    enet_ = session_enet::CreateHost(&address, kMaxMembers);
    if (enet_ == nullptr && settings_.gamePort != 0) {
        // Another session of this machine has the port; the discovery answer names the one taken.
        address.port = 0;
        enet_ = session_enet::CreateHost(&address, kMaxMembers);
    }
    if (enet_ == nullptr) return 0;
    // Every datagram on the game port passes through AnswerOnGamePort before ENet reads it, so a
    // querier that knows only the game port still gets an answer.
    enet_->intercept = &SessionEngine::AnswerOnGamePort;
    // duplicatePeers caps how many connections ENet accepts from one address.
    enet_->duplicatePeers = ConnectionAdmission::kPerAddress;

    // Non-blocking, so that AnswerQueries can read it until recvfrom finds nothing left.
    discoverySocket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    // Every host of this machine hears the broadcast queries: they share the port.
    setsockopt(discoverySocket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(settings_.discoveryPort);
    // When the bind fails the session stays open but cannot be found by broadcast. With
    // discoverySocket_ at -1, port mapping is not set up, AnswerQueries does nothing and
    // ServiceLoop polls two descriptors.
    if (bind(discoverySocket_, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        std::fprintf(stderr, "korsupport: the session cannot be found by others: discovery port %u: %s\n",
                     settings_.discoveryPort, std::strerror(errno));
        close(discoverySocket_);
        discoverySocket_ = -1;
    }

    role_ = Role::Host;
    // token_ identifies this session: answers carry it, a Hello must match it, and CreatePlayer
    // writes it into the game's session id.
    token_ = SystemRandom64();
    sessionName_ = SessionTextBytes(name);
    sessionMission_ = SessionTextBytes(mission);
    closedToNewPlayers_ = false;
    // The game's info record gets the mission with a terminator. The copies kept for answers and
    // listings are zero-padded.
    PutText(FieldBytes(info, kNetGameMission), mission, TextForm::WithTerminator);
    localNetworks_ = LocalNetworks();
    if (settings_.portMapping && discoverySocket_ >= 0) {
        std::vector<std::unique_ptr<MappingBackend>> backends;
        backends.push_back(MakeUpnpBackend());
        backends.push_back(MakeNatPmpBackend());
        // The router is asked for the discovery port and for the game port actually taken, which
        // can differ from the configured one after the fallback above.
        mapping_ = std::make_unique<PortMapping>(
            std::move(backends), MappingRequest{settings_.discoveryPort, enet_->address.port, settings_.mappingLeaseSeconds});
    }
    if (settings_.directory.Enabled())
        directoryHost_ = std::make_unique<DirectoryHost>(settings_.directory, enet_->address.port, CurrentListing());
    // The service thread starts last because it is handed enet_'s socket and discoverySocket_ as
    // they stand at this point.
    StartService();
    return 1;
}

// On the host, the local player gets a fresh id, becomes hostId_ and has no peer. On a member, the
// request goes to the host and the call waits up to joinTimeoutMs for an id, the loss of the host
// or a ban refusal. wait_for releases mutex_ so the service thread can handle the answer. In every
// case the info record receives the local id (0 if there is none) and the session token.
std::int32_t SessionEngine::CreatePlayer(std::string_view name, std::span<std::uint8_t, kNetGameInfoSize> info) {
    std::unique_lock lock(mutex_);
    if (role_ == Role::Host && localId_ == 0) {
        localId_ = NewPlayerId();
        hostId_ = localId_;
        // The host's own row goes first, so members see it as the first entry of every player
        // list.
        players_.insert(players_.begin(), Player{localId_, NameBytes(name), nullptr});
        BroadcastPlayerList();
        // Flushed here so the list leaves now rather than on the next service pass.
        Lib().host_flush(enet_);
    } else if (role_ == Role::Member && localId_ == 0 && hostPeer_ != nullptr) {
        // The seat this member had in the session, if any: the host gives it back.
        refused_ = false;
        givenSeat_.reset();
        // The request carries the seat token kept for this session token, if any, so a member
        // coming back after a lost connection gets its old id.
        SendPacket(hostPeer_, wire::EncodeCreatePlayer({NameBytes(name), seatStore_.Find(token_)}));
        Lib().host_flush(enet_);
        changed_.wait_for(lock, std::chrono::milliseconds(settings_.joinTimeoutMs),
                          [&] { return localId_ != 0 || hostPeer_ == nullptr || refused_; });
        if (refused_) {
            lastProblem_ = ListProblem::Refused;
            lastProblemText_ = "the host refused this player: banned from the session";
        } else if (localId_ != 0 && givenSeat_) {
            // A seat is remembered only when an id came with it. After a refusal or a timeout,
            // nothing new is stored.
            seatStore_.Keep(token_, *givenSeat_);
        }
    }
    PutInt32(info, kNetGameLocalId.offset, localId_);
    auto session = FieldBytes(info, kNetGameSessionId);
    std::fill(session.begin(), session.end(), std::uint8_t{0});
    // The session id holds the 64-bit token as two 32-bit halves, low half first. The rest of the
    // field stays zero.
    PutInt32(session, 0, static_cast<std::int32_t>(token_));
    PutInt32(session, 4, static_cast<std::int32_t>(token_ >> 32));
    return localId_ != 0 ? 1 : 0;
}

std::int32_t SessionEngine::GetPlayers(std::span<std::uint8_t> records) {
    std::lock_guard lock(mutex_);
    // Copies, in roster order, as many players as the smallest of three limits: the roster size,
    // the records that fit the buffer, and kPlayerListCapacity.
    const std::size_t count = std::min({players_.size(), records.size() / kPlayerInfoSize, kPlayerListCapacity});
    for (std::size_t i = 0; i < count; ++i) {
        auto record = records.subspan(i * kPlayerInfoSize, kPlayerInfoSize);
        PutInt32(record, kPlayerId.offset, players_[i].id);
        std::copy(players_[i].name.begin(), players_[i].name.end(), FieldBytes(record, kPlayerName).begin());
    }
    return static_cast<std::int32_t>(count);
}

std::int32_t SessionEngine::SetSessionLong(std::int32_t index, std::int32_t value) {
    std::lock_guard lock(mutex_);
    // Only a host keeps session values. They are kept per index, for up to 16 different indexes.
    if (role_ != Role::Host) return 0;
    // Index 1 closes the session to new players: no longer offered, joins refused.
    if (index == 1) closedToNewPlayers_ = value != 0;
    const auto kept = std::find_if(sessionLongs_.begin(), sessionLongs_.end(),
                                   [&](const auto& entry) { return entry.first == index; });
    if (kept != sessionLongs_.end())
        kept->second = value;
    else if (sessionLongs_.size() < 16)
        sessionLongs_.emplace_back(index, value);
    return 1;
}

// An index that was never set reads as 0, just like one set to 0.
std::int32_t SessionEngine::SessionLong(std::int32_t index) const {
    std::lock_guard lock(mutex_);
    for (const auto& [kept, value] : sessionLongs_)
        if (kept == index) return value;
    return 0;
}

std::int32_t SessionEngine::Send(std::span<const std::uint8_t> message) {
    std::lock_guard lock(mutex_);
    // An empty message, or one over wire::kMaxMessage, counts as dropped and returns 0.
    if (message.empty() || message.size() > wire::kMaxMessage) {
        ++dropped_;
        return 0;
    }
    if (role_ == Role::Host) {
        // The host relays its own message to every member. Nothing goes into its own inbox, so its
        // player never receives its own message back.
        Relay(localId_, message, nullptr);
    } else if (role_ == Role::Member && hostPeer_ != nullptr) {
        SendPacket(hostPeer_, *wire::EncodeSend(message));
    } else {
        return 0;
    }
    // Flushed at once, so the send does not wait for the next service pass.
    Lib().host_flush(enet_);
    return 1;
}

// Returns 1 when the inbox is empty. Returns 2 when the oldest message is larger than the buffer;
// that message is then dropped, not kept for a larger buffer. Returns 0 after filling in the
// sender, the size and the bytes. On entry, size is the capacity and a negative size counts as 0;
// on success it becomes the message's length.
std::int32_t SessionEngine::Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) {
    std::lock_guard lock(mutex_);
    if (inbox_.empty()) return 1;
    Message message = std::move(inbox_.front());
    inbox_.pop_front();
    // Taking a message lowers its peer's share, which makes room for that peer's next message. A
    // share that reaches zero is erased, so the map holds only peers with queued messages.
    if (message.peer != nullptr && --inboxShares_[message.peer] == 0) inboxShares_.erase(message.peer);
    const std::size_t capacity = std::min<std::size_t>(buffer.size(), size < 0 ? 0 : static_cast<std::size_t>(size));
    if (message.bytes.size() > capacity) {
        ++dropped_;
        return 2;
    }
    std::copy(message.bytes.begin(), message.bytes.end(), buffer.begin());
    size = static_cast<std::int32_t>(message.bytes.size());
    sender = message.sender;
    return 0;
}

std::int32_t SessionEngine::SessionHost() {
    std::lock_guard lock(mutex_);
    // 0 while no session is open. A member's hostId_ comes from the player lists the host sends.
    return role_ == Role::None ? 0 : hostId_;
}

void SessionEngine::Close() {
    // Stops the service thread before anything is taken apart. The listing and the mapping are
    // then released, and CloseLocked handles the rest.
    StopService();
    std::unique_ptr<DirectoryHost> listing;
    std::unique_ptr<PortMapping> mapping;
    {
        std::lock_guard lock(mutex_);
        listing = std::move(directoryHost_);
        mapping = std::move(mapping_);
    }
    // The internet listing goes first, so that nobody is sent to a session that is closing. It
    // and the router are told outside the lock: either may take a moment to answer.
    listing.reset();
    mapping.reset();
    std::lock_guard lock(mutex_);
    CloseLocked();
}

std::optional<PublicEndpoint> SessionEngine::PublicAddress() const {
    std::lock_guard lock(mutex_);
    // Only a host with port mapping has a public address to report.
    if (mapping_ == nullptr || role_ != Role::Host) return std::nullopt;
    return mapping_->Public();
}

RouterNotice SessionEngine::HostRouterNotice() const {
    std::lock_guard lock(mutex_);
    if (mapping_ == nullptr || role_ != Role::Host) return RouterNotice::None;
    return mapping_->Notice();
}

ListProblem SessionEngine::LastProblem(std::string& text) const {
    std::lock_guard lock(mutex_);
    text = lastProblemText_;
    return lastProblem_;
}

void SessionEngine::SetLastProblem(ListProblem problem, std::string text) {
    std::lock_guard lock(mutex_);
    lastProblem_ = problem;
    lastProblemText_ = std::move(text);
}

void SessionEngine::CancelWait() {
    // Takes no lock, so another thread can call it while a wait is under way. It records the
    // current waitSerial_ only while waiting_ is set.
    if (waiting_) cancelledWait_ = waitSerial_.load();
}

void SessionEngine::Terminate() {
    Close();
    std::lock_guard lock(mutex_);
    // Unlike Close, this also forgets the provider, so Initialise must run again before listing or
    // hosting.
    provider_.reset();
}

std::uint64_t SessionEngine::DroppedMessages() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::string SessionEngine::LastProblemText() const {
    std::lock_guard lock(mutex_);
    return lastProblemText_;
}

std::string SessionEngine::DirectoryClientId() const {
    std::lock_guard lock(mutex_);
    return directoryHost_ ? directoryHost_->ClientId() : std::string();
}

// The caller holds mutex_, and the service thread has already stopped.
void SessionEngine::CloseLocked() {
    // Close() clears the internet listing outside the lock; only a session never listed gets here
    // with one.
    directoryHost_.reset();
    if (enet_ != nullptr) {
        // The goodbye follows what was sent before it (a START or a CLOSE just before the
        // session ends must arrive). A peer that reads a goodbye drops what it has not yet handed
        // on, so the goodbye waits until every peer has acknowledged everything sent to it. The
        // wait is short and bounded; the other side's timeout covers a goodbye lost after it.
        const auto deadline = SteadyClock::now() + kGoodbyeWait;
        // Only connected peers count. A peer already disconnecting or gone does not hold the
        // goodbye back.
        const auto allAcknowledged = [this] {
            for (std::size_t i = 0; i < enet_->peerCount; ++i) {
                const ENetPeer& peer = enet_->peers[i];
                if (peer.state != ENET_PEER_STATE_CONNECTED) continue;
                if (!enet_list_empty(&peer.sentReliableCommands) || !enet_list_empty(&peer.outgoingCommands))
                    return false;
            }
            return true;
        };
        // Flushed first, so everything queued is on the wire before the wait starts.
        Lib().host_flush(enet_);
        while (!allAcknowledged()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
            ENetEvent event{};
            // ENet is serviced in steps of at most 5 ms so acknowledgements are checked often, and
            // an ENet error ends the wait early. Packets that arrive meanwhile are destroyed
            // unread.
            if (left <= 0 ||
                Lib().host_service(enet_, &event, static_cast<enet_uint32>(std::min<long long>(left, 5))) < 0)
                break;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) Lib().packet_destroy(event.packet);
        }
        for (std::size_t i = 0; i < enet_->peerCount; ++i) {
            ENetPeer* peer = &enet_->peers[i];
            // A member that reads Closed reports a close instead of a lost host, and does not try
            // to come back.
            if (peer->state == ENET_PEER_STATE_CONNECTED) Lib().peer_disconnect(peer, GoodbyeData(wire::Goodbye::Closed));
        }
        // Flushed so the disconnect commands leave before host_destroy frees the peers.
        Lib().host_flush(enet_);
        Lib().host_destroy(enet_);
        enet_ = nullptr;
    }
    if (discoverySocket_ >= 0) close(discoverySocket_);
    discoverySocket_ = -1;
    // A member that leaves while seated gives its seat up; one whose connection was lost keeps it
    // for coming back, and one the host let go keeps it too, so that a ban of its seat holds.
    if (role_ == Role::Member && hostPeer_ != nullptr && localId_ != 0) seatStore_.Forget(token_);
    hostPeer_ = nullptr;
    // Everything the session knew is cleared, so the next host or join starts with an empty
    // roster, inbox and seat list.
    seats_.clear();
    admission_.Clear();
    refusalNotes_.Clear();
    answers_.Clear();
    bannedSeats_.clear();
    givenSeat_.reset();
    refused_ = false;
    role_ = Role::None;
    token_ = 0;
    closedToNewPlayers_ = false;
    sessionLongs_.clear();
    players_.clear();
    greeted_.clear();
    usedIds_.clear();
    localId_ = 0;
    hostId_ = 0;
    inbox_.clear();
    inboxShares_.clear();
    // generation_ is counted up on each close. changed_ wakes every waiter, and a waiting
    // CreatePlayer then finds hostPeer_ null and returns.
    ++generation_;
    changed_.notify_all();
}

void SessionEngine::StartService() {
    // Created before the thread starts, since the loop polls it. StopService writes to it to cut a
    // poll short.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    stopService_ = false;
    // The sockets are passed in, so the loop polls them without taking the lock.
    service_ = std::thread(&SessionEngine::ServiceLoop, this, static_cast<int>(enet_->socket), discoverySocket_);
}

void SessionEngine::StopService() {
    // stopService_ is set before the write, so the woken loop sees it. join waits for any pass in
    // progress, and that pass holds mutex_, so this must be called without mutex_ held.
    if (!service_.joinable()) return;
    stopService_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    service_.join();
    close(wakeFd_);
    wakeFd_ = -1;
}

// Each round waits up to kServiceTickMs for the wake descriptor or either socket, then runs one
// ServiceLocked pass under mutex_. Passes come at least kServiceBatch apart. If data arrives 10 ms
// after a pass, the loop waits 20 ms more on the wake descriptor alone. The poll results are not
// read: ENet and AnswerQueries find pending data themselves.
void SessionEngine::ServiceLoop(int enetSocket, int discoverySocket) {
    auto lastPass = SteadyClock::now();
    while (!stopService_) {
        std::array<pollfd, 3> waits{{{wakeFd_, POLLIN, 0}, {enetSocket, POLLIN, 0}, {discoverySocket, POLLIN, 0}}};
        poll(waits.data(), discoverySocket >= 0 ? 3 : 2, kServiceTickMs);
        // Checked again after poll, so a stop request ends the loop without one more pass.
        if (stopService_) break;
        if (SteadyClock::now() - lastPass < kServiceBatch) {
            // Woken by the stop request only: it is answered at once.
            pollfd stop{wakeFd_, POLLIN, 0};
            // Rounded up so the pass never comes before kServiceBatch has passed, and clamped at 0
            // when that time has already run out.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(lastPass + kServiceBatch - SteadyClock::now());
            if (poll(&stop, 1, static_cast<int>(std::max<std::int64_t>(wait.count(), 0))) > 0 || stopService_) break;
        }
        lastPass = SteadyClock::now();
        std::lock_guard lock(mutex_);
        ServiceLocked();
    }
}

void SessionEngine::ServiceLocked() {
    // servicing_ points at this engine while host_service runs, so the static AnswerOnGamePort,
    // which ENet calls from inside it, can reach the engine. It is thread_local and cleared
    // afterwards, so no other thread sees it.
    servicing_ = this;
    ENetEvent event{};
    // With a timeout of 0 only events already pending are handled. The loop ends when ENet has
    // none left.
    while (Lib().host_service(enet_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // Timeouts are set on every new connection, on the host and on a member alike.
                SetTimeouts(event.peer, settings_);
                if (role_ == Role::Host) AdmitConnection(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::span<const std::uint8_t> packet(event.packet->data, event.packet->dataLength);
                if (role_ == Role::Host)
                    OnHostPacket(event.peer, packet);
                else if (event.peer == hostPeer_)
                    OnMemberPacket(packet);
                // The packet is freed right after its handler returns, so a handler must not keep
                // the span.
                Lib().packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    servicing_ = nullptr;
    if (role_ == Role::Host) {
        // Upkeep the host does after handling events: LetGoOverdue, dropping members whose queues
        // grew too long, and answering discovery queries.
        LetGoOverdue();
        DropSlowMembers();
        AnswerQueries();
    }
    if (directoryHost_) {
        // The router may forward the ports only after the listing went out, or stop forwarding
        // them at a renewal: the listing follows the mapping on every pass. The mapping's thread
        // and the listing's never call each other or the engine.
        const auto mapped = mapping_ != nullptr ? mapping_->Public() : std::nullopt;
        directoryHost_->SetMappedAddress(mapped ? MappedGameAddress(*mapped) : std::nullopt);
        directoryHost_->Offer(CurrentListing());
    }
    // One flush per pass sends everything queued during it, bundled per peer.
    Lib().host_flush(enet_);
    // Wakes AwaitDelivery, which checks the acknowledgements again after each pass.
    if (awaitingDelivery_) serviced_.notify_all();
}

// Handles each packet by its kind, and ignores unknown or undecodable kinds. A peer must send a
// Hello with this session's token before it may create a player, and it must own a player before
// its Send is relayed.
void SessionEngine::OnHostPacket(ENetPeer* peer, std::span<const std::uint8_t> packet) {
    switch (wire::PacketKind(packet).value_or(wire::Kind{})) {
        case wire::Kind::Hello: {
            const auto token = wire::DecodeHello(packet);
            std::optional<wire::RefusedReason> refused;
            if (!token || *token != token_)
                refused = wire::RefusedReason::WrongSession;
            else if (closedToNewPlayers_)
                refused = wire::RefusedReason::Closed;
            // A wrong or missing token and a closed session are both refused with a reason. The
            // disconnect waits until the refusal has been sent.
            if (refused) {
                SendPacket(peer, wire::EncodeRefused(*refused));
                Lib().peer_disconnect_later(peer, GoodbyeData(wire::Goodbye::Removed));
                return;
            }
            greeted_.insert(peer);
            admission_.Greeted(peer);
            SendPacket(peer, wire::EncodeIdentifier(wire::Kind::Welcome, hostId_));
            break;
        }
        case wire::Kind::CreatePlayer: {
            const auto request = wire::DecodeCreatePlayer(packet);
            // A CreatePlayer is ignored from a peer that never sent a valid Hello, and from one
            // that already has a player.
            if (!request || !greeted_.contains(peer) || PlayerOf(peer) != nullptr) return;
            OnCreatePlayer(peer, *request);
            break;
        }
        case wire::Kind::Send: {
            const Player* player = PlayerOf(peer);
            if (player == nullptr) return;
            auto message = wire::DecodeSend(packet);
            if (!message) {
                ++dropped_;
                return;
            }
            // Stamped with the identifier of the connection it came by, whatever it says inside.
            Relay(player->id, *message, peer);
            // The host's own game also gets the message, tagged with the sender's id and counted
            // against that peer's inbox share.
            Deliver(player->id, std::move(*message), peer);
            break;
        }
        default:
            break;
    }
}

// Only the host's packets arrive here, since ServiceLocked passes on only those from hostPeer_.
void SessionEngine::OnMemberPacket(std::span<const std::uint8_t> packet) {
    switch (wire::PacketKind(packet).value_or(wire::Kind{})) {
        case wire::Kind::PlayerList:
            if (auto list = wire::DecodePlayerList(packet)) {
                // A player list replaces the whole roster. A host id of 0 in it leaves hostId_ as
                // it was.
                players_.clear();
                for (const auto& entry : list->players) players_.push_back(Player{entry.id, entry.name, nullptr});
                if (list->host != 0) hostId_ = list->host;
            }
            break;
        case wire::Kind::PlayerId:
            // Only the first non-zero id is taken. Later ones are ignored, and notifying changed_
            // ends CreatePlayer's wait.
            if (const auto given = wire::DecodePlayerId(packet); given && given->id != 0 && localId_ == 0) {
                localId_ = given->id;
                givenSeat_ = given->seat;
                changed_.notify_all();
            }
            break;
        case wire::Kind::Refused:
            // Only a ban marks the player as refused and wakes CreatePlayer. Other refusal reasons
            // are not acted on here.
            if (wire::DecodeRefused(packet) == wire::RefusedReason::Banned) {
                refused_ = true;
                changed_.notify_all();
            }
            break;
        case wire::Kind::Deliver:
            if (auto delivery = wire::DecodeDeliver(packet))
                Deliver(delivery->sender, std::move(delivery->message));
            else
                ++dropped_;
            break;
        default:
            break;
    }
}

// A request naming a live seat gets that seat's id back. Any other request gets a new seat with a
// fresh token and id. The seat is then bound to this peer, the roster row is updated or added, the
// id and seat token go to the member, and everyone receives the new list.
void SessionEngine::OnCreatePlayer(ENetPeer* peer, const wire::PlayerRequest& request) {
    const std::uint32_t address = peer->address.host;
    // The ban is checked before any seat is made or reclaimed.
    if (Banned(address, request.seat)) {
        RefuseBanned(peer, request.name);
        return;
    }
    Seat* seat = request.seat ? SeatFor(*request.seat) : nullptr;
    if (seat == nullptr) {
        // A token that matches nothing (unknown, forged, or its hold ran out) gets a new seat.
        if (seats_.size() >= kSeatsKept)
            std::erase_if(seats_, [&](const Seat& s) {
                return s.peer == nullptr &&
                       SteadyClock::now() - s.left > std::chrono::seconds(settings_.seatHoldSeconds);
            });
        seats_.push_back(Seat{NewSeatToken(), NewPlayerId(), request.name, address, nullptr, {}});
        // This pointer into seats_ is valid only until seats_ changes again. Nothing below adds or
        // erases seats.
        seat = &seats_.back();
    }
    if (ENetPeer* old = seat->peer) {
        // The member came back before its old connection timed out (its program was killed and
        // started again): the old connection is dropped and its row goes to the new one.
        greeted_.erase(old);
        admission_.Gone(old);
        // peer_disconnect_now frees the peer at once, and no disconnect event follows it, so its
        // greeting and admission are cleared here by hand.
        Lib().peer_disconnect_now(old, GoodbyeData(wire::Goodbye::Replaced));
    }
    seat->peer = peer;
    seat->name = request.name;
    seat->address = address;
    const std::int32_t id = seat->id;
    // Rows are matched by id, so a returning member keeps its place in the roster.
    const auto row = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.id == id; });
    if (row != players_.end()) {
        row->peer = peer;
        row->name = request.name;
    } else {
        players_.push_back(Player{id, request.name, peer});
    }
    SendPacket(peer, wire::EncodePlayerId({seat->id, seat->token}));
    BroadcastPlayerList();
}

// A seat is found by its token. An empty seat whose seatHoldSeconds hold has run out is erased
// here and treated as unknown: with a 60 s hold, a seat left 90 s ago is gone and its member gets
// a new id.
SessionEngine::Seat* SessionEngine::SeatFor(const wire::SeatToken& token) {
    const auto seat = std::find_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.token == token; });
    if (seat == seats_.end()) return nullptr;
    if (seat->peer == nullptr && SteadyClock::now() - seat->left > std::chrono::seconds(settings_.seatHoldSeconds)) {
        seats_.erase(seat);
        return nullptr;
    }
    return &*seat;
}

wire::SeatToken SessionEngine::NewSeatToken() {
    // A member's claim to its seat: unguessable, so from the system's random source.
    wire::SeatToken token{};
    for (;;) {
        FillSystemRandom(token);
        const bool taken = std::any_of(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.token == token; });
        // A token that a seat already holds is drawn again, so no two seats share a token.
        if (token != wire::SeatToken{} && !taken) return token;
    }
}

void SessionEngine::OnDisconnect(ENetPeer* peer, std::uint32_t goodbye) {
    if (role_ == Role::Host) {
        greeted_.erase(peer);
        admission_.Gone(peer);
        for (Seat& seat : seats_)
            if (seat.peer == peer) {
                seat.peer = nullptr;
                seat.left = SteadyClock::now();
                // A member that leaves says goodbye; one that falls silent may come back.
                if (goodbye == GoodbyeData(wire::Goodbye::Lost)) {
                    wire::Bytes note(std::begin(kLobbyPlayerLost), std::end(kLobbyPlayerLost));
                    note.resize(note.size() + 4);
                    PutInt32(note, 2, seat.id);
                    Deliver(hostId_, std::move(note), peer);
                }
            }
        // Members get a new list only when a row was actually removed. A peer that never created a
        // player changes nothing.
        const auto gone =
            std::remove_if(players_.begin(), players_.end(), [&](const Player& p) { return p.peer == peer; });
        if (gone != players_.end()) {
            players_.erase(gone, players_.end());
            BroadcastPlayerList();
        }
    } else if (peer == hostPeer_) {
        // The host let this member go (a goodbye carries why: CLOSE), or fell silent until the
        // timeout (LOST: the member may come back to its seat). The roster stays as it was until
        // the member leaves: a START read after the host has gone still fills the game's player
        // slots with everyone who was in it. A member whose player was refused knows already.
        hostPeer_ = nullptr;
        // Any goodbye other than Lost, such as Removed or Replaced, is reported to the game as a
        // close.
        const bool letGo = goodbye != GoodbyeData(wire::Goodbye::Lost);
        if (!refused_) {
            const std::span<const std::uint8_t> message = letGo ? std::span(kLobbyClose) : std::span(kLobbyLost);
            Deliver(hostId_, wire::Bytes(message.begin(), message.end()));
        }
        changed_.notify_all();
    }
}

DirectoryListing SessionEngine::CurrentListing() const {
    // The session texts are read up to their first zero byte and converted with Cp1252ToUtf8 for
    // the directory.
    auto text = [](const wire::SessionText& bytes) {
        return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                             strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    };
    DirectoryListing listing;
    listing.name = text(sessionName_);
    listing.mission = text(sessionMission_);
    listing.players = static_cast<int>(players_.size());
    // The host's own player counts on top of kMaxMembers peers.
    listing.max = static_cast<int>(kMaxMembers + 1);
    listing.open = !closedToNewPlayers_;
    return listing;
}

// One list is encoded, in roster order, and sent to every row that has a peer. The host's own row
// has none and is skipped.
void SessionEngine::BroadcastPlayerList() {
    std::vector<wire::PlayerEntry> entries;
    for (const Player& player : players_) entries.push_back({player.id, player.name});
    const wire::Bytes list = wire::EncodePlayerList(hostId_, entries);
    for (const Player& player : players_)
        if (player.peer != nullptr) SendPacket(player.peer, list);
}

// except keeps the sender from getting its own message back. With nullptr, every member gets the
// message.
void SessionEngine::Relay(std::int32_t sender, std::span<const std::uint8_t> message, const ENetPeer* except) {
    const auto deliver = wire::EncodeDeliver(sender, message);
    if (!deliver) return;
    // One packet shared by every member it goes to.
    ENetPacket* packet = Lib().packet_create(deliver->data(), deliver->size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) return;
    for (const Player& player : players_)
        if (player.peer != nullptr && player.peer != except) Lib().peer_send(player.peer, 0, packet);
    // peer_send takes a reference for each peer that queues the packet. If no peer took it, the
    // packet is freed here; otherwise ENet frees it after the last peer is done with it.
    if (packet->referenceCount == 0) Lib().packet_destroy(packet);
}

void SessionEngine::Deliver(std::int32_t sender, wire::Bytes message, const ENetPeer* peer) {
    // The inbox holds at most kInboxCapacity messages, and at most kInboxPerPeer from any one
    // peer, so one busy member cannot fill it for the others. A message over either limit is
    // dropped and counted. A message with no peer counts only against the total.
    if (inbox_.size() >= kInboxCapacity || (peer != nullptr && inboxShares_[peer] >= kInboxPerPeer)) {
        ++dropped_;
        return;
    }
    if (peer != nullptr) ++inboxShares_[peer];
    inbox_.push_back(Message{sender, std::move(message), peer});
}

std::int32_t SessionEngine::NewPlayerId() {
    // Random, never 0 or -1 (the values for "none" and "not known yet"), never reused.
    for (;;) {
        // usedIds_ remembers every id given out in this session, including the host's and those of
        // forgotten seats. Only CloseLocked empties it.
        const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(random_()));
        if (id != 0 && id != -1 && usedIds_.insert(id).second) return id;
    }
}

SessionEngine::Player* SessionEngine::PlayerOf(const ENetPeer* peer) {
    const auto found = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.peer == peer; });
    return found != players_.end() ? &*found : nullptr;
}

// Host only. Waits up to limit until every member that had a peer at the call has acknowledged
// everything sent to it. Returns the ids of members that had not yet acknowledged, or that left or
// lost their connection meanwhile. Each wait on serviced_ releases mutex_, and ServiceLocked
// signals after each pass.
std::vector<std::int32_t> SessionEngine::AwaitDelivery(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (role_ != Role::Host || enet_ == nullptr) return {};
    std::vector<std::pair<std::int32_t, const ENetPeer*>> waiting;
    for (const Player& player : players_)
        if (player.peer != nullptr) waiting.emplace_back(player.id, player.peer);
    std::vector<std::int32_t> missed;
    // The service thread goes on servicing ENet meanwhile: it resends what is not acknowledged
    // and reads the acknowledgements, and wakes this wait after each pass.
    awaitingDelivery_ = true;
    const auto deadline = SteadyClock::now() + limit;
    for (;;) {
        // A member leaves the waiting list as delivered when both of its queues are empty, or as
        // missed when its row is gone or it is no longer connected. The rest wait for the next
        // pass.
        std::erase_if(waiting, [&](const auto& member) {
            const ENetPeer* peer = member.second;
            if (PlayerOf(peer) == nullptr || peer->state != ENET_PEER_STATE_CONNECTED) {
                missed.push_back(member.first);
                return true;
            }
            return enet_list_empty(&peer->sentReliableCommands) && enet_list_empty(&peer->outgoingCommands);
        });
        // Ends when nobody is left or the deadline passes. Members still waiting then count as
        // missed.
        if (waiting.empty() || serviced_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    awaitingDelivery_ = false;
    for (const auto& member : waiting) missed.push_back(member.first);
    return missed;
}

}  // namespace altavex
