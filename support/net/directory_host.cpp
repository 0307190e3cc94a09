/*
 * Keeps a session's listing on the broker from a detached thread (Run) that owns the libmosquitto
 * client: it connects, loops, reconnects with doubling pauses, and on stop clears the listing and
 * disconnects. Everything that thread and the engine's calls share sits in Shared under one mutex.
 * The thread holds its own shared_ptr, so Shared outlives the DirectoryHost. Offer,
 * SetMappedAddress and OnConnect all publish through PublishLocked, which ListingThrottle limits
 * to one changed listing per second.
 */
#include "support/net/directory_host.h"

#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/net/directory_client.h"
#include "support/net/mosquitto_library.h"

namespace altavex {
namespace {

// The clearing gets this long to be acknowledged. The destructor waits this long plus one loop
// pass, because Run notices stop only after its current pass.
constexpr auto kClearingWait = std::chrono::seconds(1);
constexpr int kLoopTimeoutMs = 1000;
// A loop's pass while the listing is cleared on the way out.
constexpr int kStopLoopMs = 100;
// Reconnect pauses double from 1 s: 1, 2, 4, 8, 16, then 30 s for every later try.
constexpr int kFirstPauseS = 1;
constexpr int kLongestPauseS = 30;

}  // namespace

// Before any publish, or after Forget, the answer is always yes. Afterwards only a changed listing
// goes out, and only once the interval has passed: after a publish at 2000 ms, a change offered at
// 2500 waits, and the same change goes at 3000. An unchanged listing is never sent again.
bool ListingThrottle::ShouldPublish(const DirectoryListing& listing, std::uint64_t nowMs) const {
    if (!last_) return true;
    return listing != *last_ && nowMs >= lastMs_ + kIntervalMs;
}

void ListingThrottle::Published(const DirectoryListing& listing, std::uint64_t nowMs) {
    last_ = listing;
    lastMs_ = nowMs;
}

std::optional<Endpoint> MappedGameAddress(const PublicEndpoint& mapped) {
    return ParseEndpoint(mapped.address + ":" + std::to_string(mapped.gamePort));
}

// The local address of the broker connection is taken as this machine's reachable address. It is
// converted to host order, and a connection that is not IPv4 gives nothing.
std::optional<Endpoint> OwnGameAddress(int brokerSocket, std::uint16_t gamePort) {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (brokerSocket < 0 || getsockname(brokerSocket, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
        local.ss_family != AF_INET)
        return std::nullopt;
    const auto& address = reinterpret_cast<const sockaddr_in&>(local);
    return Endpoint{ntohl(address.sin_addr.s_addr), gamePort};
}

// The fields from `mutex` on are read and written only with `mutex` held, by the engine's calls,
// the callbacks and Run alike. A clearingMid of -1 means no clearing publish has been queued.
struct DirectoryHost::Shared {
    std::string topic;
    std::uint16_t gamePort = 0;
    struct mosquitto* client = nullptr;  // destroyed by the client's thread as it ends
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    std::mutex mutex;
    std::condition_variable changed;
    DirectoryListing current;
    ListingThrottle throttle;
    bool connected = false;
    std::optional<Endpoint> ownAddress;  // as the broker connection shows it
    std::optional<Endpoint> mapped;
    int clearingMid = -1;
    bool cleared = false;
    bool stop = false;
    bool finished = false;

    // Milliseconds since `start` on the steady clock, so the throttle's times never go back.
    std::uint64_t NowMs() const {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    }

    // Must be called with `mutex` held. The throttle records a listing only when publish accepts
    // it, so a refused publish is tried again on the next Offer. The listing is sent with QoS 1
    // and retained.
    void PublishLocked() {
        // Members outside reach the router's forwarded port; without one, this machine itself.
        const std::optional<Endpoint> address = mapped ? mapped : ownAddress;
        if (!address) return;
        DirectoryListing listing = current;
        listing.address = EndpointText(*address);
        const std::uint64_t now = NowMs();
        if (!throttle.ShouldPublish(listing, now)) return;
        const std::string payload = EncodeListing(listing);
        if (Mosquitto()->publish(client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1,
                                 true) == MOSQ_ERR_SUCCESS)
            throttle.Published(listing, now);
    }
};

DirectoryHost::DirectoryHost(const DirectorySettings& settings, std::uint16_t gamePort,
                             const DirectoryListing& listing) {
    const auto broker = ParseBroker(settings.broker, !settings.cafile.empty());
    // Every early return leaves shared_ null, which turns Offer, SetMappedAddress and the
    // destructor into no-ops.
    if (!broker) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: broker setting is not host:port\n");
        return;
    }
    std::string problem;
    const auto credentials = NewListingCredentials(problem);
    if (!credentials) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: %s\n", problem.c_str());
        return;
    }
    auto shared = std::make_shared<Shared>();
    shared->topic = SessionsTopic(credentials->clientId);
    shared->gamePort = gamePort;
    shared->current = listing;
    shared->client = NewBrokerClient(settings, credentials->clientId, shared.get(), problem, &*credentials);
    if (shared->client == nullptr) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: %s\n", problem.c_str());
        return;
    }
    // The client's thread drives it; publishes from other threads only wake it.
    Mosquitto()->threaded_set(shared->client, true);
    // The will is an empty retained QoS 1 message on the listing's topic. It is set before the
    // thread sends CONNECT, because the will travels in CONNECT.
    Mosquitto()->will_set(shared->client, shared->topic.c_str(), 0, nullptr, 1, true);
    Mosquitto()->connect_callback_set(shared->client, &DirectoryHost::OnConnect);
    Mosquitto()->publish_callback_set(shared->client, &DirectoryHost::OnPublish);
    clientId_ = credentials->clientId;
    shared_ = shared;
    // The callbacks are set before the thread starts, so the first connection already reaches
    // OnConnect. The thread gets its own reference to Shared.
    std::thread(&DirectoryHost::Run, std::move(shared), *broker).detach();
}

DirectoryHost::~DirectoryHost() {
    if (shared_ == nullptr) return;
    // The mutex stays held from stop until wait_for releases it. OnPublish takes the same mutex,
    // so it cannot compare the ack's mid before clearingMid is stored.
    std::unique_lock lock(shared_->mutex);
    shared_->stop = true;
    if (shared_->connected) {
        // Queued here, which also wakes the client's loop; the client's thread sees it out.
        int mid = 0;
        if (Mosquitto()->publish(shared_->client, &mid, shared_->topic.c_str(), 0, nullptr, 1, true) == MOSQ_ERR_SUCCESS)
            shared_->clearingMid = mid;
    }
    // This wakes Run out of a reconnect pause at once. The wait is at most 2 s (kClearingWait plus
    // kLoopTimeoutMs); if Run has not finished by then, it goes on alone with its own reference.
    shared_->changed.notify_all();
    // Only a clearing under way is waited for, a bounded time; a thread still connecting or
    // looking the broker's name up ends alone, without publishing anything.
    if (shared_->clearingMid >= 0)
        shared_->changed.wait_for(lock, kClearingWait + std::chrono::milliseconds(kLoopTimeoutMs),
                                  [&] { return shared_->finished; });
}

void DirectoryHost::Offer(const DirectoryListing& listing) {
    if (shared_ == nullptr) return;
    std::lock_guard lock(shared_->mutex);
    // The listing is kept even while disconnected, so OnConnect publishes the latest one.
    shared_->current = listing;
    if (shared_->connected) shared_->PublishLocked();
}

void DirectoryHost::SetMappedAddress(std::optional<Endpoint> mapped) {
    if (shared_ == nullptr) return;
    std::lock_guard lock(shared_->mutex);
    // An unchanged mapping returns before PublishLocked.
    if (mapped == shared_->mapped) return;
    shared_->mapped = mapped;
    if (shared_->connected) shared_->PublishLocked();
}

// Runs on the client's thread, inside loop. A refused CONNACK only logs, and connected stays
// false.
void DirectoryHost::OnConnect(struct mosquitto* client, void* user, int code) {
    auto& shared = *static_cast<Shared*>(user);
    if (code != 0) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: %s\n", ConnackProblem(code).c_str());
        return;
    }
    std::lock_guard lock(shared.mutex);
    shared.connected = true;
    // The own address is read afresh on every connection, since the local address can differ after
    // a reconnect.
    shared.ownAddress = OwnGameAddress(Mosquitto()->socket(client), shared.gamePort);
    if (!shared.ownAddress && !shared.mapped) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: no address of this machine\n");
        return;
    }
    // Forget makes the new connection publish at once, whatever the throttle last saw. Once stop
    // is set nothing is published, so the destructor's clearing is not followed by a listing.
    shared.throttle.Forget();
    if (!shared.stop) shared.PublishLocked();
}

void DirectoryHost::OnPublish(struct mosquitto*, void* user, int mid) {
    auto& shared = *static_cast<Shared*>(user);
    std::lock_guard lock(shared.mutex);
    // With QoS 1 this fires when the broker acknowledges the publish, so a matching mid means the
    // clearing has reached the broker.
    if (mid == shared.clearingMid) {
        shared.cleared = true;
        shared.changed.notify_all();
    }
}

void DirectoryHost::Run(std::shared_ptr<Shared> shared, BrokerAddress broker) {
    const MosquittoLibrary& mosquitto = *Mosquitto();
    struct mosquitto* client = shared->client;
    // The name is looked up here, on this thread, however long the name server takes.
    int result = mosquitto.connect_async(client, broker.host.c_str(), broker.port, kBrokerKeepalive);
    // errno is read straight after the failed call, before anything can change it.
    if (result != MOSQ_ERR_SUCCESS)
        std::fprintf(stderr, "korsupport: the session is not listed on the internet yet: %s\n",
                     ClientProblem(result, errno).c_str());
    int pause = kFirstPauseS;
    std::unique_lock lock(shared->mutex);
    while (!shared->stop) {
        if (result == MOSQ_ERR_SUCCESS) {
            // The mutex is released around each pass, so Offer and the callbacks that lock it can
            // run meanwhile.
            lock.unlock();
            result = mosquitto.loop(client, kLoopTimeoutMs, 1);
            lock.lock();
            if (result == MOSQ_ERR_SUCCESS) {
                // The pause drops back to 1 s only once a connection is up, not merely because a
                // pass succeeded.
                if (shared->connected) pause = kFirstPauseS;
                continue;
            }
        }
        // Any failure, of the first connect, a loop pass or a reconnect, comes here: Offer stops
        // publishing, and the wait ends early when stop is set.
        shared->connected = false;
        shared->changed.wait_for(lock, std::chrono::seconds(pause), [&] { return shared->stop; });
        if (shared->stop) break;
        pause = std::min(pause * 2, kLongestPauseS);
        lock.unlock();
        result = mosquitto.reconnect_async(client);
        lock.lock();
    }
    if (shared->connected) {
        // The clearing goes before the goodbye, which makes the broker drop the will.
        const auto deadline = std::chrono::steady_clock::now() + kClearingWait;
        // The loop runs only while a clearing is queued and not yet acknowledged, for at most
        // kClearingWait. A failed pass ends it at once.
        while (shared->clearingMid >= 0 && !shared->cleared && std::chrono::steady_clock::now() < deadline) {
            lock.unlock();
            const int looped = mosquitto.loop(client, kStopLoopMs, 1);
            lock.lock();
            if (looped != MOSQ_ERR_SUCCESS) break;
        }
        lock.unlock();
        // One more pass sends the DISCONNECT. A clean disconnect makes the broker drop the will,
        // which is why the clearing had to go first.
        mosquitto.disconnect(client);
        mosquitto.loop(client, kStopLoopMs, 1);
        lock.lock();
    }
    shared->connected = false;
    // destroy is called without the mutex held; finished then wakes a destructor still waiting.
    lock.unlock();
    mosquitto.destroy(client);
    lock.lock();
    shared->client = nullptr;
    shared->finished = true;
    shared->changed.notify_all();
}

}  // namespace altavex
