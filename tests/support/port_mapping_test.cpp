/*
 * Drives PortMappingMachine through discovery, mapping, renewal and teardown against FakeBackend
 * routers whose replies each test sets. Time advances by passing in the time point that the
 * previous Advance returned as the next one due. Backends are tried in order, UPnP first. The
 * machine forwards a discovery port and a game port, asks for other external ports when one is
 * taken, and renews at half the granted lease with a back-off on refusal. It publishes an outside
 * address only when that address is public. The threaded PortMapping wrapper and the local-network
 * check for queriers are tested last.
 */
#include "support/net/port_mapping.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace altavex {
namespace {

using namespace std::chrono_literals;
using State = PortMappingMachine::State;
using Clock = PortMappingMachine::Clock;

// A router of the test: which external ports it has given to whom, which it refuses as taken.
struct FakeRouter {
    // Whether Discover reports a router; when false, the machine moves on to the next backend.
    bool answers = true;
    std::string externalAddress = "203.0.113.1";
    // External ports that Map answers as Taken.
    std::set<std::uint16_t> takenByOthers;
    std::map<std::uint16_t, std::uint16_t> forwarded;  // external -> internal
    int grantedLease = 0;                              // 0: the lease asked for
    // While set, Map fails every request; tests toggle it to simulate a busy router.
    bool refuseAll = false;
    bool permanentOnly = false;  // takes only leases of 0, as UPnP's error 725 says
    // Each leaseSeconds value Map received, in call order.
    std::vector<int> leasesAsked;
    // Counts Map calls, including refused ones.
    int mapCalls = 0;
};

// Map checks refusals in a fixed order: everything refused, then a nonzero lease on a
// permanent-only router, then a taken port. Only after those does it record the forwarding and
// grant the router's lease if one is set, otherwise the lease asked for.
class FakeBackend final : public MappingBackend {
public:
    FakeBackend(const char* name, FakeRouter& router) : name_(name), router_(router) {}
    const char* Name() const override { return name_; }
    bool Discover(std::chrono::milliseconds) override { return router_.answers; }
    std::optional<std::string> ExternalAddress() override { return router_.externalAddress; }
    MapResult Map(std::uint16_t internalPort, std::uint16_t externalPort, int leaseSeconds) override {
        ++router_.mapCalls;
        router_.leasesAsked.push_back(leaseSeconds);
        if (router_.refuseAll) return {MapOutcome::Failed, 0, 0};
        if (router_.permanentOnly && leaseSeconds != 0) return {MapOutcome::PermanentOnly, 0, 0};
        if (router_.takenByOthers.contains(externalPort)) return {MapOutcome::Taken, 0, 0};
        router_.forwarded[externalPort] = internalPort;
        return {MapOutcome::Granted, externalPort, router_.grantedLease > 0 ? router_.grantedLease : leaseSeconds};
    }
    // Unmap erases by external port alone, so a port that was never granted is a no-op.
    void Unmap(std::uint16_t, std::uint16_t externalPort) override { router_.forwarded.erase(externalPort); }

private:
    const char* name_;
    FakeRouter& router_;
};

// Order matters: the machine falls back to the second backend only when the first does not answer.
std::vector<std::unique_ptr<MappingBackend>> Backends(FakeRouter& upnp, FakeRouter& natpmp) {
    std::vector<std::unique_ptr<MappingBackend>> backends;
    backends.push_back(std::make_unique<FakeBackend>("UPnP", upnp));
    backends.push_back(std::make_unique<FakeBackend>("NAT-PMP", natpmp));
    return backends;
}

// Discovery port 27640, game port 27641 and a 3600 s lease, as the Public() checks below show.
constexpr MappingRequest kRequest{27640, 27641, 3600};

TEST(PortMappingMachine, MapsBothPortsRenewsAtHalfTheLeaseAndUnmapsOnStop) {
    FakeRouter upnp;
    FakeRouter natpmp;
    PortMappingMachine machine(Backends(upnp, natpmp), kRequest);
    const Clock::time_point start{};
    // The first Advance only discovers; mapping happens on the next call.
    auto next = machine.Advance(start);
    EXPECT_EQ(State::Map, machine.state());
    EXPECT_STREQ("UPnP", machine.protocol());
    next = machine.Advance(next);
    ASSERT_EQ(State::Mapped, machine.state());
    // The first renewal falls due at half the 3600 s lease, 1800 s.
    EXPECT_EQ(start + 1800s, next);
    EXPECT_EQ((std::map<std::uint16_t, std::uint16_t>{{27640, 27640}, {27641, 27641}}), upnp.forwarded);
    ASSERT_TRUE(machine.Public());
    EXPECT_EQ("203.0.113.1:27640", machine.Public()->Text());
    EXPECT_EQ(27641, machine.Public()->gamePort);

    // The renewal asks for the same ports again; the router here grants a shorter lease.
    upnp.grantedLease = 600;
    const int callsBefore = upnp.mapCalls;
    next = machine.Advance(next);
    EXPECT_EQ(State::Mapped, machine.state());
    // The next renewal uses half of the 600 s lease now granted: 300 s after this one.
    EXPECT_EQ(start + 1800s + 300s, next);
    // Two calls: both ports are renewed.
    EXPECT_EQ(callsBefore + 2, upnp.mapCalls);

    machine.Stop();
    // Returning max means nothing is left to schedule.
    EXPECT_EQ(Clock::time_point::max(), machine.Advance(next));
    EXPECT_EQ(State::Closed, machine.state());
    EXPECT_TRUE(upnp.forwarded.empty());
    EXPECT_FALSE(machine.Public());
}

TEST(PortMappingMachine, ATakenExternalPortMakesItAskAnother) {
    FakeRouter upnp;
    // Candidates step by 101: 27640 and 27741 are taken, so the third candidate, 27842, is
    // granted. The game port is free and keeps 27641.
    upnp.takenByOthers = {27640, 27741};
    FakeRouter natpmp;
    PortMappingMachine machine(Backends(upnp, natpmp), kRequest);
    // Two advances: one to discover, one to map.
    machine.Advance(machine.Advance({}));
    ASSERT_EQ(State::Mapped, machine.state());
    ASSERT_TRUE(machine.Public());
    EXPECT_EQ(27842, machine.Public()->discoveryPort);
    EXPECT_EQ(27641, machine.Public()->gamePort);
    EXPECT_EQ(27640, upnp.forwarded.at(27842));
}

TEST(PortMappingMachine, NatPmpWhenNoIgdAnswersAndFailedWhenNeither) {
    FakeRouter upnp;
    upnp.answers = false;
    FakeRouter natpmp;
    PortMappingMachine machine(Backends(upnp, natpmp), kRequest);
    machine.Advance(machine.Advance({}));
    EXPECT_EQ(State::Mapped, machine.state());
    EXPECT_STREQ("NAT-PMP", machine.protocol());
    // NAT-PMP forwards both ports.
    EXPECT_EQ(2u, natpmp.forwarded.size());

    natpmp.answers = false;
    PortMappingMachine silent(Backends(upnp, natpmp), kRequest);
    // Neither backend answers, so discovery fails outright and no further call is due.
    EXPECT_EQ(Clock::time_point::max(), silent.Advance({}));
    EXPECT_EQ(State::Failed, silent.state());
    EXPECT_EQ("no router answered UPnP or NAT-PMP", silent.problem());
    EXPECT_FALSE(silent.Public());
}

TEST(PortMappingMachine, AHalfMappingOrNoOutsideAddressLeavesNothingForwarded) {
    FakeRouter natpmp;
    // Every candidate for the game port is taken: the granted discovery port is given back.
    FakeRouter crowded;
    // Marks every game-port candidate, 27641, 27742 and so on, as taken for all kPortAttempts
    // tries.
    for (int attempt = 0; attempt < PortMappingMachine::kPortAttempts; ++attempt)
        crowded.takenByOthers.insert(static_cast<std::uint16_t>(27641 + 101 * attempt));
    PortMappingMachine refused(Backends(crowded, natpmp), kRequest);
    refused.Advance(refused.Advance({}));
    EXPECT_EQ(State::Failed, refused.state());
    // The discovery port was granted first, then unmapped once the game port could not be had.
    EXPECT_EQ("the router refused to forward port 27641", refused.problem());
    EXPECT_TRUE(crowded.forwarded.empty());

    // A router that names no usable outside address maps nothing.
    FakeRouter nameless;
    nameless.externalAddress = "0.0.0.0";
    PortMappingMachine blank(Backends(nameless, natpmp), kRequest);
    blank.Advance(blank.Advance({}));
    EXPECT_EQ(State::Failed, blank.state());
    EXPECT_TRUE(nameless.forwarded.empty());
}

TEST(PortMappingMachine, ARefusedRenewalIsAskedAgainWithBackOffUntilTheLeaseRunsOut) {
    FakeRouter upnp;
    FakeRouter natpmp;
    PortMappingMachine machine(Backends(upnp, natpmp), kRequest);
    const Clock::time_point start{};
    auto next = machine.Advance(machine.Advance(start));
    ASSERT_EQ(start + 1800s, next);

    // A router busy for a while: the ports stay forwarded and published while the lease runs.
    upnp.refuseAll = true;
    std::vector<Clock::duration> retries;
    // Records the wait between consecutive refused renewals until the machine gives up.
    while (machine.state() != State::Failed) {
        const auto now = next;
        next = machine.Advance(now);
        if (machine.state() == State::Failed) break;
        EXPECT_EQ(State::Renew, machine.state());
        EXPECT_TRUE(machine.Public());
        EXPECT_EQ(2u, upnp.forwarded.size());
        retries.push_back(next - now);
        // Stops the loop if the machine never reaches Failed.
        ASSERT_LT(retries.size(), 20u) << "renewals never given up";
    }
    // The waits double from 15 s. The retries so far end at 1800 + 15 + 30 + 60 + 120 + 240 + 480
    // = 2745 s, while the lease granted at start ends at 3600 s, so the last wait is cut to 855 s
    // to land on the lease's end.
    EXPECT_EQ((std::vector<Clock::duration>{15s, 30s, 60s, 120s, 240s, 480s, 855s}), retries);
    EXPECT_EQ(RouterNotice::ForwardingLost, machine.notice());
    EXPECT_EQ("the router refused to forward port 27640 until the lease ran out", machine.problem());
    EXPECT_FALSE(machine.Public());
    EXPECT_TRUE(upnp.forwarded.empty());
    // Once the lease has run out, the ports are unmapped and no further call is due.
    EXPECT_EQ(Clock::time_point::max(), next);

    // A router that answers again within the lease keeps the forwarding, and a later refusal
    // starts the back-off anew.
    FakeRouter flaky;
    PortMappingMachine kept(Backends(flaky, natpmp), kRequest);
    next = kept.Advance(kept.Advance(start));
    flaky.refuseAll = true;
    // Two refused renewals: the first at the renewal time, the second 15 s later.
    next = kept.Advance(kept.Advance(next));
    flaky.refuseAll = false;
    const auto renewed = next;
    next = kept.Advance(renewed);
    EXPECT_EQ(State::Mapped, kept.state());
    // A granted renewal restores the half-lease schedule, 1800 s from the renewal time.
    EXPECT_EQ(renewed + 1800s, next);
    EXPECT_EQ(RouterNotice::None, kept.notice());
    flaky.refuseAll = true;
    // After a success, the back-off starts again at 15 s instead of continuing to double.
    EXPECT_EQ(next + 15s, kept.Advance(next));
}

TEST(PortMappingMachine, ARouterOfPermanentLeasesOnlyGetsLeasesOfZeroAndNoRenewal) {
    FakeRouter upnp;
    upnp.permanentOnly = true;
    FakeRouter natpmp;
    PortMappingMachine machine(Backends(upnp, natpmp), kRequest);
    // A lease of 0 never runs out, so no renewal is scheduled.
    EXPECT_EQ(Clock::time_point::max(), machine.Advance(machine.Advance({})));
    ASSERT_EQ(State::Mapped, machine.state());
    EXPECT_EQ("203.0.113.1:27640", machine.Public()->Text());
    EXPECT_EQ((std::map<std::uint16_t, std::uint16_t>{{27640, 27640}, {27641, 27641}}), upnp.forwarded);
    // Refused once with a lease, then only ever asked with 0.
    EXPECT_EQ((std::vector<int>{3600, 0, 0}), upnp.leasesAsked);

    machine.Stop();
    // The time argument does not matter once Stop was called.
    machine.Advance({});
    EXPECT_EQ(State::Closed, machine.state());
    EXPECT_TRUE(upnp.forwarded.empty());
}

TEST(PortMappingMachine, ARouterWithAnOutsideAddressThatIsNotPublicIsBehindAnotherRouter) {
    const std::pair<const char*, bool> cases[] = {
        {"10.0.0.2", false},      {"172.16.5.1", false},     {"172.31.255.255", false}, {"192.168.1.2", false},
        {"100.64.0.1", false},    {"100.127.255.254", false}, {"127.0.0.1", false},     {"169.254.1.1", false},
        {"192.0.0.9", false},     {"198.18.0.1", false},     {"240.0.0.1", false},      {"224.0.0.1", false},
        {"255.255.255.255", false},
        // The documentation ranges stand for the internet in the tests' topologies.
        {"203.0.113.1", true},    {"198.51.100.7", true},    {"192.0.2.1", true},       {"8.8.8.8", true},
        {"172.32.0.1", true},     {"100.128.0.1", true},     {"11.0.0.1", true},        {"192.169.0.1", true},
    };
    for (const auto& [outside, isPublic] : cases) {
        FakeRouter upnp;
        upnp.externalAddress = outside;
        FakeRouter natpmp;
        PortMappingMachine machine(Backends(upnp, natpmp), kRequest);
        machine.Advance(machine.Advance({}));
        // The ports are forwarded either way: the router in front may forward to this one.
        EXPECT_EQ(State::Mapped, machine.state()) << outside;
        EXPECT_EQ(2u, upnp.forwarded.size()) << outside;
        // Public() is empty for a non-public outside address, though the forwarding stays.
        EXPECT_EQ(isPublic, machine.Public().has_value()) << outside;
        EXPECT_EQ(isPublic ? RouterNotice::None : RouterNotice::BehindAnotherRouter, machine.notice()) << outside;
    }
}

TEST(PortMapping, TheThreadSettlesAndRemovesTheMappingWhenDestroyed) {
    FakeRouter upnp;
    FakeRouter natpmp;
    {
        PortMapping mapping(Backends(upnp, natpmp), kRequest);
        // WaitSettled returns true once the thread has finished mapping within 10 s.
        ASSERT_TRUE(mapping.WaitSettled(10s));
        EXPECT_EQ("203.0.113.1:27640", mapping.Public()->Text());
    }
    // Leaving the scope destroyed the mapping, which unmapped both ports.
    EXPECT_TRUE(upnp.forwarded.empty());
}

TEST(PortMapping, QueriersOnALocalNetworkAreToldTheInternalPort) {
    // inet_pton yields network byte order for both address and mask, the form LocalNetwork is
    // built from.
    auto network = [](const char* address, const char* mask) {
        in_addr a{};
        in_addr m{};
        inet_pton(AF_INET, address, &a);
        inet_pton(AF_INET, mask, &m);
        return LocalNetwork{a.s_addr, m.s_addr};
    };
    const std::vector<LocalNetwork> networks{network("192.168.7.10", "255.255.255.0")};
    auto on = [&](const char* text) {
        in_addr from{};
        inet_pton(AF_INET, text, &from);
        return OnLocalNetwork(from, networks);
    };
    EXPECT_TRUE(on("192.168.7.99"));
    // Loopback counts as local even though no listed network covers it.
    EXPECT_TRUE(on("127.0.0.1"));
    // The third byte differs, and the /24 mask compares it.
    EXPECT_FALSE(on("192.168.8.1"));
    EXPECT_FALSE(on("203.0.113.2"));
}

}  // namespace
}  // namespace altavex
