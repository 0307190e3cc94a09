// Network sessions over ENet. The host of a session is its hub: members connect to it, it gives
// every player a random identifier, keeps the player list, and relays each member's messages to
// the others stamped with the sender's identifier as its own connection saw it. Sessions are
// found by a UDP query (broadcast for the local network, sent straight to a favourite server)
// that every host answers on the discovery port (support/net/wire.h has both layouts), and on
// its game port too, where a lister of the internet game list asks it (directory_lister.h).
//
// A service thread of the engine keeps the ENet host serviced and answers discovery queries
// while the caller is busy elsewhere (a modal dialog, a sound played to its end), so connections
// survive the caller's pauses; received messages wait in a bounded queue for Receive.
#pragma once

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/clock.h"
#include "support/net/connection_admission.h"
#include "support/net/directory_host.h"
#include "support/net/network_settings.h"
#include "support/net/port_mapping.h"
#include "support/net/seat_store.h"
#include "support/net/source_limit.h"
#include "support/net/wire.h"
#include "support/records/network_records.h"

namespace altavex {

// Why the last listing (or favourite) came to nothing; the values of korsupport.h's
// KORSUPPORT_PROBLEM_* constants.
enum class ListProblem : std::int32_t {
    None = 0,
    NoAnswer = 1,
    NotResolved = 2,
    BadAddress = 3,
    NotWritten = 4,
    Failed = 5,
    NoDirectory = 6,  // the internet game list's broker could not be asked
    Refused = 7,      // the host refused this player: banned from the session
};

// Its calls are those of the exported DP* functions of korsupport.h, with spans for buffers.
class SessionEngine final {
public:
    // The longest a favourite's name lookup may take before its listing gives up.
    static constexpr std::chrono::milliseconds kResolveWait{3000};
    // The longest hosting waits for the router to forward its ports; mapping goes on afterwards.
    static constexpr std::chrono::milliseconds kMappingWait{3000};

    static constexpr std::size_t kMaxMembers = 64;       // connections a host accepts
    static constexpr std::size_t kInboxCapacity = 4096;  // messages waiting for Receive
    // Of those, the most that came by, or tell of, one member's connection: no peer fills the
    // host's queue, however fast it sends.
    static constexpr std::size_t kInboxPerPeer = 256;
    // What may wait to go to one member before it is dropped as too slow (kept for its seat).
    static constexpr std::size_t kMaxQueuedToMember = 256 * 1024;
    // The last byte of the "Internet" provider's identifier (the local network's is 0, the
    // favourites' 1 to 7), the same wherever the provider stands in the list.
    static constexpr std::uint8_t kInternetProvider = 'I';

    // Deadlines of the hosted session (a connection's hello, how often a refusal is told) run on
    // `clock`; null is the system's.
    explicit SessionEngine(NetworkSettings settings = {}, const Clock* clock = nullptr);
    ~SessionEngine();
    SessionEngine(const SessionEngine&) = delete;
    SessionEngine& operator=(const SessionEngine&) = delete;

    // Takes effect for the next provider listing, listing, host or join.
    void Configure(NetworkSettings settings);
    // The local IPv4 address (network order) a join connects from; 0, the default, lets the
    // system choose. For a machine of several addresses, and for tests and benchmarks that stand
    // for several machines on loopback.
    void SetJoinAddress(std::uint32_t address);

    std::int32_t GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record);
    std::int32_t Initialise(std::span<const std::uint8_t, kProviderIdSize> provider);
    std::int32_t ListSessions(std::span<std::uint8_t> records);
    std::int32_t CreateSession(std::string_view mission, std::string_view name,
                               std::span<std::uint8_t, kNetGameInfoSize> info);
    std::int32_t JoinSession(std::span<const std::uint8_t, kSessionInfoSize> session,
                             std::span<const std::uint8_t, 64> name);
    std::int32_t CreatePlayer(std::string_view name, std::span<std::uint8_t, kNetGameInfoSize> info);
    std::int32_t GetPlayers(std::span<std::uint8_t> records);
    std::int32_t SetSessionLong(std::int32_t index, std::int32_t value);
    std::int32_t Send(std::span<const std::uint8_t> message);
    std::int32_t Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size);
    std::int32_t SessionHost();
    // Host only: removes the member with that identifier, or keeps out one whose connection is
    // gone, and refuses its address and seat token until the session closes. 1 when it was a
    // member of this session, else 0.
    std::int32_t BanPlayer(std::int32_t id);
    void Close();
    void Terminate();
    // Host only: waits, at most `limit`, until every member connected now has acknowledged
    // everything sent to it, so that a message sent just before the session closes (START)
    // reaches a member whose answers come late. The identifiers of the members that did not
    // (silent until the limit, or gone meanwhile); empty when not hosting.
    std::vector<std::int32_t> AwaitDelivery(std::chrono::milliseconds limit);
    // Gives up the join under way on another thread: it ends as failed within a moment. A call
    // while nothing waits changes nothing. Safe from any thread.
    void CancelWait();

    // The router's outside address and ports while a hosted session's ports are forwarded.
    std::optional<PublicEndpoint> PublicAddress() const;
    // What the player should know about the hosted session's router beyond its address.
    RouterNotice HostRouterNotice() const;
    // Why the last listing found nothing (None when it found sessions), with a text in English.
    ListProblem LastProblem(std::string& text) const;
    std::string LastProblemText() const;
    void SetLastProblem(ListProblem problem, std::string text);
    // The hosted session's topic on the directory broker; empty when it is not listed there.
    std::string DirectoryClientId() const;

    // Messages dropped: too long, malformed, or arriving at a full queue.
    std::uint64_t DroppedMessages() const;
    // The value SetSessionLong stored at an index; 0 when none was.
    std::int32_t SessionLong(std::int32_t index) const;

private:
    enum class Role { None, Host, Member };
    struct Player {
        std::int32_t id = 0;
        wire::FixedName name{};
        ENetPeer* peer = nullptr;  // the host's connection to a member; null for the host itself
    };
    // A member's seat in the hosted session, kept for the session's lifetime: a member that comes
    // back with its token within the hold time, or while its old connection lingers, gets the
    // same identifier.
    struct Seat {
        wire::SeatToken token{};
        std::int32_t id = 0;
        wire::FixedName name{};
        std::uint32_t address = 0;          // IPv4, network order
        ENetPeer* peer = nullptr;           // the member's connection while it is there
        std::chrono::steady_clock::time_point left{};  // when that connection went
    };
    struct Message {
        std::int32_t sender = 0;
        wire::Bytes bytes;
        const ENetPeer* peer = nullptr;  // the member it came by or tells of; null: unbounded
    };

    std::int32_t OpenHostedSession(std::string_view mission, std::string_view name,
                                     std::span<std::uint8_t, kNetGameInfoSize> info);
    void StartService();
    void StopService();
    void ServiceLoop(int enetSocket, int discoverySocket);
    void ServiceLocked();
    void CloseLocked();

    void OnHostPacket(ENetPeer* peer, std::span<const std::uint8_t> packet);
    void OnMemberPacket(std::span<const std::uint8_t> packet);
    void OnDisconnect(ENetPeer* peer, std::uint32_t goodbye);
    // session_admission.cpp: who may hold a connection of the hosted session, and for how long
    // without a hello; bans; what the host's player hears of refusals.
    void AdmitConnection(ENetPeer* peer);
    void LetGoOverdue();
    void NoteRefused(const ENetPeer* peer, std::string who);
    // session_backlog.cpp: members that cannot take what is sent to them.
    void DropSlowMembers();
    void OnCreatePlayer(ENetPeer* peer, const wire::PlayerRequest& request);
    // The seat of that token, unless its hold ran out (it is then forgotten).
    Seat* SeatFor(const wire::SeatToken& token);
    bool Banned(std::uint32_t address, const std::optional<wire::SeatToken>& seat) const;
    void RefuseBanned(ENetPeer* peer, const wire::FixedName& name);
    wire::SeatToken NewSeatToken();
    // session_discovery.cpp: answers to discovery queries on both ports.
    void AnswerQueries();
    // The answer to a discovery query of querySize bytes from `from`; nothing when the source
    // has had its share of answers, or the answer would be larger than the query.
    std::optional<wire::Bytes> AnswerTo(std::uint64_t nonce, std::size_t querySize, in_addr from);
    static int AnswerOnGamePort(ENetHost* host, ENetEvent* event);
    // The engine whose ENet host this thread is servicing, for the game port's query answers.
    static thread_local SessionEngine* servicing_;
    DirectoryListing CurrentListing() const;
    void BroadcastPlayerList();
    void Relay(std::int32_t sender, std::span<const std::uint8_t> message, const ENetPeer* except);
    void Deliver(std::int32_t sender, wire::Bytes message, const ENetPeer* peer = nullptr);
    std::int32_t NewPlayerId();
    Player* PlayerOf(const ENetPeer* peer);

    std::uint64_t NowMs() const { return clock_->NowMs(); }

    const Clock* clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    NetworkSettings settings_;
    std::optional<std::size_t> provider_;  // 0 local network, 1 to 7 the favourites, or kInternetProvider
    Role role_ = Role::None;
    ENetHost* enet_ = nullptr;
    ENetPeer* hostPeer_ = nullptr;  // a member's connection to its host
    int discoverySocket_ = -1;
    std::uint64_t token_ = 0;
    wire::SessionText sessionName_{};
    wire::SessionText sessionMission_{};
    bool closedToNewPlayers_ = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> sessionLongs_;
    std::vector<Player> players_;
    std::unordered_set<const ENetPeer*> greeted_;
    std::unordered_set<std::int32_t> usedIds_;
    std::vector<Seat> seats_;                     // the hosted session's members, past and present
    ConnectionAdmission admission_;               // with the addresses banned for the session
    std::vector<wire::SeatToken> bannedSeats_;
    SourceLimit refusalNotes_{1, 60'000, 1024};  // a refusal told once a minute per address
    SourceLimit answers_{16, 125, 1024};         // discovery answers to one source: 8 a second
    SeatStore seatStore_;                    // this member's seats, by session
    std::optional<wire::SeatToken> givenSeat_;  // the one the host gave with this member's identifier
    bool refused_ = false;                   // the host refused this member's player
    std::int32_t localId_ = 0;
    std::int32_t hostId_ = 0;
    std::deque<Message> inbox_;
    std::unordered_map<const ENetPeer*, std::size_t> inboxShares_;  // inbox_'s messages by peer
    std::uint32_t joinAddress_ = 0;
    std::uint64_t generation_ = 0;  // one more at every close: a join that outlived its engine's session ends
    std::uint64_t dropped_ = 0;
    std::mt19937_64 random_;
    std::unique_ptr<DirectoryHost> directoryHost_;  // the hosted session's internet listing

    std::unique_ptr<PortMapping> mapping_;    // while hosting with port mapping on
    std::vector<LocalNetwork> localNetworks_;  // queriers on these reach the host directly
    ListProblem lastProblem_ = ListProblem::None;
    std::string lastProblemText_;

    // Set while AwaitDelivery waits: the service thread says after each pass that it has run.
    bool awaitingDelivery_ = false;
    std::condition_variable serviced_;

    std::thread service_;
    std::atomic<bool> stopService_ = false;
    // The join that waits has serial waitSerial_ while waiting_; CancelWait names it.
    std::atomic<std::uint64_t> waitSerial_ = 0, cancelledWait_ = 0;
    std::atomic<bool> waiting_ = false;
    int wakeFd_ = -1;
};

}  // namespace altavex
