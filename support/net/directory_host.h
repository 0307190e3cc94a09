// A hosted session's listing on the directory broker. The host connects with a fresh random
// client id and publishes its listing, retained, on altavex/v1/sessions/<client id>, with a last
// will that clears that topic (an empty retained message) when the broker loses the host. The
// listing follows the session (players, lock) at most once a second, and is cleared when the
// session closes.
//
// The client runs on a thread of its own, which also looks the broker's name up and connects: a
// name server or broker that does not answer never holds up the caller. It reconnects with
// growing pauses (1 s to 30 s) and publishes the listing afresh on every connection, so a broker
// that comes up later, or comes back, still gets it.
//
// Threads: the engine calls Offer and SetMappedAddress with its own mutex held; the client's
// thread and libmosquitto's callbacks take only this listing's mutex and never call back into the
// engine. Destroying the DirectoryHost clears the listing, waiting a bounded time; the engine does
// it outside its mutex.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "support/net/directory_client.h"
#include "support/net/directory_listing.h"
#include "support/net/directory_settings.h"
#include "support/net/port_mapping.h"

struct mosquitto;

namespace altavex {

// When a changed listing goes out: at once when the last one went out a second or more ago,
// otherwise once that second is over (the caller offers the session's state on every tick).
class ListingThrottle {
public:
    static constexpr std::uint64_t kIntervalMs = 1000;

    bool ShouldPublish(const DirectoryListing& listing, std::uint64_t nowMs) const;
    void Published(const DirectoryListing& listing, std::uint64_t nowMs);
    // After a new connection the listing goes out again at once.
    void Forget() { last_.reset(); }

private:
    std::optional<DirectoryListing> last_;
    std::uint64_t lastMs_ = 0;
};

// Where a member outside reaches a host whose ports the router forwards: the router's external
// address with the forwarded game port. The lister's direct query goes there, and the host
// answers it on its game port, through the router, from the address the member then joins.
std::optional<Endpoint> MappedGameAddress(const PublicEndpoint& mapped);
// The address this machine reaches the broker from, with the game port: what the listing says
// when no mapping is in place. `brokerSocket` is the connection to the broker.
std::optional<Endpoint> OwnGameAddress(int brokerSocket, std::uint16_t gamePort);

class DirectoryHost final {
public:
    // Starts connecting at once, on the listing's own thread; `listing` is the session as it
    // starts (its address is filled in there).
    DirectoryHost(const DirectorySettings& settings, std::uint16_t gamePort, const DirectoryListing& listing);
    // Clears the listing (waiting at most a second for the broker to take the clearing) and
    // disconnects. A thread still stuck looking the broker's name up is left to finish alone.
    ~DirectoryHost();
    DirectoryHost(const DirectoryHost&) = delete;
    DirectoryHost& operator=(const DirectoryHost&) = delete;

    // The session as it is now; published as the throttle allows.
    void Offer(const DirectoryListing& listing);
    // The router's forwarded game address while a port mapping is in place, nothing otherwise.
    // The listing says it in place of this machine's own address, as the throttle allows.
    void SetMappedAddress(std::optional<Endpoint> mapped);
    const std::string& ClientId() const { return clientId_; }

private:
    struct Shared;
    static void OnConnect(struct mosquitto* client, void* shared, int code);
    static void OnPublish(struct mosquitto* client, void* shared, int mid);
    static void Run(std::shared_ptr<Shared> shared, BrokerAddress broker);

    std::string clientId_;
    std::shared_ptr<Shared> shared_;  // also held by the client's thread
};

}  // namespace altavex
