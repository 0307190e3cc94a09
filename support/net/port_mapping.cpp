/*
 * Implements router port forwarding as a state machine, plus the thread that drives it. Advance
 * dispatches on the state. Discover tries each backend in order, and Map reads the outside address
 * and calls MapAll, which asks each port through MapOne. Mapped and Renew re-ask the granted
 * ports, and Unmap removes them. Granted and RenewalRefused turn each result into the time of the
 * next call, and Fail removes what was granted and parks the machine in Failed. PortMapping::Run
 * alone calls Advance; it copies the results under the mutex for WaitSettled, Public and Notice,
 * then sleeps until that time or a stop.
 */
#include "support/net/port_mapping.h"

#include <arpa/inet.h>
#include <ifaddrs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/net/ipv4_ranges.h"

namespace altavex {
namespace {

// The n-th external port asked for an internal port: the same one first, then steps of 101
// through the unprivileged range, so that the two ports of a session never ask for each other's.
std::uint16_t CandidatePort(std::uint16_t internalPort, int attempt) {
    constexpr int kLow = 1024;
    constexpr int kRange = 65536 - kLow;
    // Ports below 1024 start at 1024. For example, internal 27641 gives 26617 here, so attempt 0
    // asks 27641 and attempt 1 asks 27742.
    const int start = std::max<int>(internalPort, kLow) - kLow;
    // Wraps within 1024..65535: internal 65500 at attempt 1 gives (64476 + 101) % 64512 = 65, so
    // port 1089.
    return static_cast<std::uint16_t>(kLow + (start + 101 * attempt) % kRange);
}

}  // namespace

PortMappingMachine::PortMappingMachine(std::vector<std::unique_ptr<MappingBackend>> backends,
                                       MappingRequest request)
    : backends_(std::move(backends)), request_(request) {
    // The discovery port comes first and the game port last; Public reads them as front() and
    // back(). When both ports are equal there is one mapping, and both fields report the same
    // external port.
    mappings_.push_back({request.discoveryPort, 0, false});
    if (request.gamePort != request.discoveryPort) mappings_.push_back({request.gamePort, 0, false});
}

PortMappingMachine::Clock::time_point PortMappingMachine::Fail(std::string problem) {
    UnmapAll();
    problem_ = std::move(problem);
    state_ = State::Failed;
    return Clock::time_point::max();
}

MapResult PortMappingMachine::MapOne(const Mapping& mapping, std::uint16_t wanted) {
    MapResult result = chosen_->Map(mapping.internalPort, wanted, permanent_ ? 0 : request_.leaseSeconds);
    // Retried once at once with lease 0, and permanent_ then forces 0 for every later request,
    // renewals included.
    if (result.outcome == MapOutcome::PermanentOnly && !permanent_) {
        // Asked again, and every port from now on, with the one lease such a router takes.
        permanent_ = true;
        result = chosen_->Map(mapping.internalPort, wanted, 0);
    }
    return result;
}

bool PortMappingMachine::MapAll(bool renew, int& leaseSeconds) {
    leaseSeconds = 0;
    for (Mapping& mapping : mappings_) {
        bool granted = false;
        for (int attempt = 0; attempt < kPortAttempts && !granted; ++attempt) {
            // A renewal asks for the port it has; a first request walks the candidates.
            const std::uint16_t wanted = renew ? mapping.externalPort : CandidatePort(mapping.internalPort, attempt);
            const MapResult result = MapOne(mapping, wanted);
            if (result.outcome == MapOutcome::Granted && result.externalPort != 0) {
                mapping.externalPort = result.externalPort;
                mapping.granted = true;
                granted = true;
                // The shortest lease granted is the one renewed; 0 is a mapping without end.
                if (result.leaseSeconds > 0)
                    leaseSeconds = leaseSeconds == 0 ? result.leaseSeconds : std::min(leaseSeconds, result.leaseSeconds);
            } else if (result.outcome != MapOutcome::Taken || renew) {
                break;
            }
        }
        // Ports granted before this one stay marked granted: Fail removes them through UnmapAll,
        // while RenewalRefused keeps them.
        if (!granted) {
            problem_ = "the router refused to forward port " + std::to_string(mapping.internalPort);
            return false;
        }
    }
    return true;
}

PortMappingMachine::Clock::time_point PortMappingMachine::Granted(Clock::time_point now, int leaseSeconds) {
    state_ = State::Mapped;
    // Any success resets the back-off, so the next refusal waits 15 s again.
    renewalRetry_ = kFirstRenewalRetry;
    // A permanent mapping stands until it is removed.
    if (leaseSeconds == 0) return Clock::time_point::max();
    // For example, a lease of 3600 s granted at t ends at t+3600 s and is renewed at t+1800 s; a
    // 1-second lease gives max(0, 1), so a retry 1 s later.
    leaseEnd_ = now + std::chrono::seconds(leaseSeconds);
    // Renewed at half the lease: a refused or late renewal still has the other half to be retried in.
    return now + std::chrono::seconds(std::max(leaseSeconds / 2, 1));
}

PortMappingMachine::Clock::time_point PortMappingMachine::RenewalRefused(Clock::time_point now) {
    // A router that is busy, restarting or briefly unreachable must not end the forwarding while
    // the lease still runs: the ports stay published and the renewal is asked again.
    if (now >= leaseEnd_) {
        notice_ = RouterNotice::ForwardingLost;
        // problem_ still holds MapAll's message, so this reads, for example, "the router refused
        // to forward port 27641 until the lease ran out".
        return Fail(problem_ + " until the lease ran out");
    }
    state_ = State::Renew;
    // Capped at leaseEnd_, so one last renewal is tried at the lease's end. For a lease ending at
    // t+3600 s and first refused at t+1800 s, the retries come at +1815, +1845, +1905 and so on.
    const auto next = std::min(now + renewalRetry_, leaseEnd_);
    renewalRetry_ *= 2;
    return next;
}

void PortMappingMachine::UnmapAll() {
    for (Mapping& mapping : mappings_) {
        // chosen_ is null before discovery, so nothing is sent then, but every mapping is still
        // marked not granted.
        if (mapping.granted && chosen_ != nullptr) chosen_->Unmap(mapping.internalPort, mapping.externalPort);
        mapping.granted = false;
    }
}

PortMappingMachine::Clock::time_point PortMappingMachine::Advance(Clock::time_point now) {
    // Overrides every state but Closed, Failed included, so a stopped machine always reaches
    // Closed and Run can return.
    if (stopping_ && state_ != State::Closed) state_ = State::Unmap;
    switch (state_) {
        case State::Discover:
            for (const auto& backend : backends_) {
                // Each backend may take up to kDiscoverWait, so trying UPnP and then NAT-PMP can
                // take about 4 s.
                if (backend->Discover(kDiscoverWait)) {
                    chosen_ = backend.get();
                    state_ = State::Map;
                    // Returning `now` asks to be called again at once, to do the mapping.
                    return now;
                }
            }
            return Fail("no router answered UPnP or NAT-PMP");
        case State::Map: {
            const auto address = chosen_->ExternalAddress();
            in_addr parsed{};
            // Rejects an absent answer, a text that is not a dotted IPv4 address, and 0.0.0.0.
            if (!address || inet_pton(AF_INET, address->c_str(), &parsed) != 1 || parsed.s_addr == 0)
                return Fail("the router gave no outside address");
            externalAddress_ = *address;
            externalIsPublic_ = IsPublicUnicast(ntohl(parsed.s_addr));
            // Only a notice: mapping goes on, but Public withholds this address.
            if (!externalIsPublic_) notice_ = RouterNotice::BehindAnotherRouter;
            int lease = 0;
            if (!MapAll(false, lease)) return Fail(problem_);
            return Granted(now, lease);
        }
        case State::Mapped:
        case State::Renew: {
            // A Mapped machine becomes Renew while it re-asks, so a refusal leaves it in Renew.
            state_ = State::Renew;
            int lease = 0;
            if (!MapAll(true, lease)) return RenewalRefused(now);
            return Granted(now, lease);
        }
        case State::Unmap:
            UnmapAll();
            state_ = State::Closed;
            return Clock::time_point::max();
        case State::Failed:
        case State::Closed:
            break;
    }
    return Clock::time_point::max();
}

std::optional<PublicEndpoint> PortMappingMachine::Public() const {
    if ((state_ != State::Mapped && state_ != State::Renew) || !externalIsPublic_) return std::nullopt;
    // front() is the discovery port's mapping and back() the game port's.
    PublicEndpoint endpoint{externalAddress_, mappings_.front().externalPort, mappings_.back().externalPort};
    return endpoint;
}

PortMapping::PortMapping(std::vector<std::unique_ptr<MappingBackend>> backends, MappingRequest request)
    : machine_(std::move(backends), request), thread_(&PortMapping::Run, this) {}

PortMapping::~PortMapping() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that Run's wait predicate cannot miss it.
        stop_ = true;
    }
    changed_.notify_all();
    // Waits for Run, which still removes the mappings, a call to the router per granted port.
    thread_.join();
}

void PortMapping::Run() {
    for (;;) {
        // Advance runs without the mutex, so slow router calls never block the readers, which see
        // only the copies made below; only this thread touches machine_.
        const auto next = machine_.Advance(PortMappingMachine::Clock::now());
        const auto state = machine_.state();
        std::unique_lock lock(mutex_);
        public_ = machine_.Public();
        // Printed only when the notice changes, not on each renewal.
        if (machine_.notice() != notice_) {
            notice_ = machine_.notice();
            if (notice_ == RouterNotice::BehindAnotherRouter)
                std::fprintf(stderr, "korsupport: the router's outside address is not public: it is behind another router\n");
            else if (notice_ == RouterNotice::ForwardingLost)
                std::fprintf(stderr, "korsupport: the router no longer forwards the ports: %s\n", machine_.problem().c_str());
        }
        if (state == PortMappingMachine::State::Mapped || state == PortMappingMachine::State::Failed) {
            // Once settled_ is set, a later loss is reported as ForwardingLost instead of this
            // message.
            if (!settled_ && state == PortMappingMachine::State::Failed)
                std::fprintf(stderr, "korsupport: the router opened no port: %s\n", machine_.problem().c_str());
            settled_ = true;
        }
        // Wakes WaitSettled, which waits on the same condition variable.
        changed_.notify_all();
        if (state == PortMappingMachine::State::Closed) return;
        // Sleeps until the renewal or the stop; never wakes otherwise.
        if (next == PortMappingMachine::Clock::time_point::max())
            changed_.wait(lock, [&] { return stop_; });
        else
            changed_.wait_until(lock, next, [&] { return stop_; });
        // Makes the next Advance unmap and close; the loop then publishes once more and returns.
        if (stop_) machine_.Stop();
    }
}

bool PortMapping::WaitSettled(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    // True only with a public endpoint: a mapping behind another router settles but still gives
    // false, and a timeout gives whatever holds then.
    changed_.wait_for(lock, wait, [&] { return settled_; });
    return public_.has_value();
}

std::optional<PublicEndpoint> PortMapping::Public() const {
    std::lock_guard lock(mutex_);
    return public_;
}

RouterNotice PortMapping::Notice() const {
    std::lock_guard lock(mutex_);
    return notice_;
}

std::vector<LocalNetwork> LocalNetworks() {
    std::vector<LocalNetwork> networks;
    ifaddrs* list = nullptr;
    // On failure the list is empty, so only loopback counts as local in OnLocalNetwork.
    if (getifaddrs(&list) != 0) return networks;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_netmask == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        // Kept in network order, unconverted, as OnLocalNetwork compares them.
        networks.push_back({reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr,
                            reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr});
    }
    freeifaddrs(list);
    return networks;
}

bool OnLocalNetwork(in_addr from, const std::vector<LocalNetwork>& networks) {
    if ((ntohl(from.s_addr) >> 24) == 127) return true;
    return std::any_of(networks.begin(), networks.end(), [&](const LocalNetwork& network) {
        // Masking works byte for byte, so comparing in network order needs no conversion.
        return (from.s_addr & network.mask) == (network.address & network.mask);
    });
}

std::optional<std::uint32_t> DefaultGateway() {
    // A file that cannot be opened fails the first getline, and the result is nothing.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // the heading
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string destination;
        std::string gateway;
        if (!(fields >> name >> destination >> gateway)) continue;
        // The default route is the one whose destination is 0.0.0.0.
        if (destination != "00000000") continue;
        // The kernel writes the address as the hexadecimal of its network-order bytes as read on
        // this machine, which is what s_addr holds.
        const auto value = static_cast<std::uint32_t>(std::strtoul(gateway.c_str(), nullptr, 16));
        // A gateway of 0 is skipped and the search goes on.
        if (value != 0) return value;
    }
    return std::nullopt;
}

}  // namespace altavex
