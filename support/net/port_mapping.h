// Forwarding of a hosted session's ports by the home router: UPnP IGD first, then NAT-PMP when no
// IGD answers in time. The discovery port and the game port (UDP) are mapped to this machine for
// a lease that is renewed at half its time, and removed when the session ends. A router that
// takes only permanent leases gets a lease of 0, which needs no renewal.
//
// PortMappingMachine is the state machine, driven by Advance(now) so that tests step its time;
// PortMapping runs one on a thread of its own that sleeps until the next renewal.
//
//   discover -> map -> mapped -> renew -> mapped ...        (stop) -> unmap -> closed
//   renew refused -> renew again after 15 s, 30 s, 60 s ... until the lease has run out -> failed
//   discover or map that gets no mapping -> failed (what was granted is removed)
//
// A router whose own outside address is not a public one sits behind another router: its ports
// are still mapped (the router in front may forward to it), but that address is never given out
// as where players outside reach the game.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace altavex {

// PermanentOnly: the router takes only a lease of 0, "no end" (UPnP's OnlyPermanentLeasesSupported).
enum class MapOutcome { Granted, Taken, PermanentOnly, Failed };

struct MapResult {
    MapOutcome outcome = MapOutcome::Failed;
    std::uint16_t externalPort = 0;
    int leaseSeconds = 0;  // what the router granted; 0 for "no end"
};

// One protocol of asking the router. Every call is bounded in time.
class MappingBackend {
public:
    virtual ~MappingBackend() = default;
    virtual const char* Name() const = 0;
    // Finds the gateway's service within `wait`; false when none answers.
    virtual bool Discover(std::chrono::milliseconds wait) = 0;
    // The router's address on its outside, dotted; nothing when it does not say.
    virtual std::optional<std::string> ExternalAddress() = 0;
    // Forwards UDP externalPort to internalPort of this machine.
    virtual MapResult Map(std::uint16_t internalPort, std::uint16_t externalPort, int leaseSeconds) = 0;
    virtual void Unmap(std::uint16_t internalPort, std::uint16_t externalPort) = 0;
};

// UPnP IGD (miniupnpc) and NAT-PMP (libnatpmp). Both accept answers only from the machine's
// default gateway.
std::unique_ptr<MappingBackend> MakeUpnpBackend();
std::unique_ptr<MappingBackend> MakeNatPmpBackend();

struct MappingRequest {
    std::uint16_t discoveryPort = 0;
    std::uint16_t gamePort = 0;
    int leaseSeconds = 3600;
};

// What the player is told about the router beyond the public address.
enum class RouterNotice {
    None,
    BehindAnotherRouter,  // its outside address is private, shared or otherwise not public
    ForwardingLost,       // renewals failed until the lease ran out: the ports are no longer forwarded
};

struct PublicEndpoint {
    std::string address;  // the router's outside address
    std::uint16_t discoveryPort = 0;
    std::uint16_t gamePort = 0;
    // "a.b.c.d:port" of the discovery port: what a player outside types.
    std::string Text() const { return address + ":" + std::to_string(discoveryPort); }
};

class PortMappingMachine {
public:
    using Clock = std::chrono::steady_clock;
    enum class State { Discover, Map, Mapped, Renew, Unmap, Failed, Closed };

    // How long each protocol's gateway may take to answer before the next is asked.
    static constexpr std::chrono::milliseconds kDiscoverWait{2000};
    // How many external ports are asked for one internal port before giving up.
    static constexpr int kPortAttempts = 8;
    // The wait after the first refused renewal; it doubles after each further one.
    static constexpr std::chrono::seconds kFirstRenewalRetry{15};

    PortMappingMachine(std::vector<std::unique_ptr<MappingBackend>> backends, MappingRequest request);

    // Does what is due at `now` and gives the time it wants to be called next
    // (Clock::time_point::max() when nothing is left to do until Stop).
    Clock::time_point Advance(Clock::time_point now);
    // The next Advance removes the mappings in place and ends in Closed.
    void Stop() { stopping_ = true; }

    State state() const { return state_; }
    // The router's outside address and the forwarded ports, while they are mapped and that address
    // is public.
    std::optional<PublicEndpoint> Public() const;
    RouterNotice notice() const { return notice_; }
    const std::string& problem() const { return problem_; }
    // The backend in use, or nothing before one answered.
    const char* protocol() const { return chosen_ != nullptr ? chosen_->Name() : nullptr; }

private:
    struct Mapping {
        std::uint16_t internalPort = 0;
        std::uint16_t externalPort = 0;
        bool granted = false;
    };

    Clock::time_point Fail(std::string problem);
    // Asks for every mapping; on `renew`, the ports already granted and no others. Gives the
    // lease granted, 0 for permanent mappings.
    bool MapAll(bool renew, int& leaseSeconds);
    MapResult MapOne(const Mapping& mapping, std::uint16_t wanted);
    // After mapping at `now`: the lease's end and the time of its renewal.
    Clock::time_point Granted(Clock::time_point now, int leaseSeconds);
    Clock::time_point RenewalRefused(Clock::time_point now);
    void UnmapAll();

    std::vector<std::unique_ptr<MappingBackend>> backends_;
    MappingBackend* chosen_ = nullptr;
    MappingRequest request_;
    State state_ = State::Discover;
    bool stopping_ = false;
    std::vector<Mapping> mappings_;
    std::string externalAddress_;
    bool externalIsPublic_ = false;
    bool permanent_ = false;  // the router takes only leases of 0
    Clock::time_point leaseEnd_{};
    std::chrono::seconds renewalRetry_{kFirstRenewalRetry};
    RouterNotice notice_ = RouterNotice::None;
    std::string problem_;
};

// A PortMappingMachine on a thread of its own. The destructor removes the mappings.
class PortMapping {
public:
    PortMapping(std::vector<std::unique_ptr<MappingBackend>> backends, MappingRequest request);
    ~PortMapping();
    PortMapping(const PortMapping&) = delete;
    PortMapping& operator=(const PortMapping&) = delete;

    // Waits until the ports are mapped or mapping failed, at most `wait`; true when mapped.
    bool WaitSettled(std::chrono::milliseconds wait);
    // The outside address and ports while the mapping is in place.
    std::optional<PublicEndpoint> Public() const;
    RouterNotice Notice() const;

private:
    void Run();

    PortMappingMachine machine_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool settled_ = false;
    std::optional<PublicEndpoint> public_;
    RouterNotice notice_ = RouterNotice::None;
    std::thread thread_;
};

// The IPv4 networks this machine is on (address and mask, network order), loopback included.
struct LocalNetwork {
    std::uint32_t address = 0;
    std::uint32_t mask = 0;
};
std::vector<LocalNetwork> LocalNetworks();
// True when `from` is on one of `networks`: such a querier reaches the host directly.
bool OnLocalNetwork(in_addr from, const std::vector<LocalNetwork>& networks);
// The IPv4 default gateway of this machine (network order), from /proc/net/route.
std::optional<std::uint32_t> DefaultGateway();

}  // namespace altavex
