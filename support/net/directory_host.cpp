#include "support/net/directory_host.h"

#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>

#include "support/net/directory_client.h"
#include "support/net/mosquitto_library.h"

namespace altavex {
namespace {

constexpr auto kClearingWait = std::chrono::seconds(1);
constexpr int kLoopTimeoutMs = 1000;
constexpr int kFirstPauseS = 1;
constexpr int kLongestPauseS = 30;

}  // namespace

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

std::optional<Endpoint> OwnGameAddress(int brokerSocket, std::uint16_t gamePort) {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (brokerSocket < 0 || getsockname(brokerSocket, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
        local.ss_family != AF_INET)
        return std::nullopt;
    const auto& address = reinterpret_cast<const sockaddr_in&>(local);
    return Endpoint{ntohl(address.sin_addr.s_addr), gamePort};
}

DirectoryHost::DirectoryHost(const DirectorySettings& settings, std::uint16_t gamePort,
                             const DirectoryListing& listing, std::mt19937_64& random)
    : clientId_(RandomClientId(random)), topic_(SessionsTopic(clientId_)), gamePort_(gamePort), current_(listing) {
    std::string problem;
    const auto broker = ParseBroker(settings.broker, !settings.cafile.empty());
    if (!broker) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: broker setting is not host:port\n");
        return;
    }
    client_ = NewBrokerClient(settings, clientId_, this, problem);
    if (client_ == nullptr) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: %s\n", problem.c_str());
        return;
    }
    // This object's thread drives the client; publishes from other threads only wake it.
    Mosquitto()->threaded_set(client_, true);
    Mosquitto()->will_set(client_, topic_.c_str(), 0, nullptr, 1, true);
    Mosquitto()->connect_callback_set(client_, &DirectoryHost::OnConnect);
    Mosquitto()->publish_callback_set(client_, &DirectoryHost::OnPublish);
    const int connected = Mosquitto()->connect_async(client_, broker->host.c_str(), broker->port, kBrokerKeepalive);
    if (connected != MOSQ_ERR_SUCCESS)
        std::fprintf(stderr, "korsupport: the session is not listed on the internet yet: %s\n",
                     ClientProblem(connected, errno).c_str());
    thread_ = std::thread(&DirectoryHost::Run, this);
}

DirectoryHost::~DirectoryHost() {
    if (client_ == nullptr) return;
    {
        std::unique_lock lock(mutex_);
        if (connected_) {
            int mid = 0;
            if (Mosquitto()->publish(client_, &mid, topic_.c_str(), 0, nullptr, 1, true) == MOSQ_ERR_SUCCESS) {
                clearingMid_ = mid;
                changed_.wait_for(lock, kClearingWait, [&] { return cleared_ || !connected_; });
            }
        }
        stop_ = true;
        // A clean goodbye: the broker drops the will, the listing is already cleared.
        Mosquitto()->disconnect(client_);
    }
    changed_.notify_all();
    thread_.join();
    Mosquitto()->destroy(client_);
}

void DirectoryHost::Offer(const DirectoryListing& listing) {
    std::lock_guard lock(mutex_);
    current_ = listing;
    if (connected_) PublishLocked();
}

void DirectoryHost::SetMappedAddress(std::optional<Endpoint> mapped) {
    std::lock_guard lock(mutex_);
    if (mapped == mapped_) return;
    mapped_ = mapped;
    if (connected_) PublishLocked();
}

void DirectoryHost::PublishLocked() {
    // Members outside reach the router's forwarded port; without one, this machine itself.
    const std::optional<Endpoint> address = mapped_ ? mapped_ : ownAddress_;
    if (!address) return;
    DirectoryListing listing = current_;
    listing.address = EndpointText(*address);
    const std::uint64_t now = NowMs();
    if (!throttle_.ShouldPublish(listing, now)) return;
    const std::string payload = EncodeListing(listing);
    if (Mosquitto()->publish(client_, nullptr, topic_.c_str(), static_cast<int>(payload.size()), payload.data(), 1,
                          true) == MOSQ_ERR_SUCCESS)
        throttle_.Published(listing, now);
}

std::uint64_t DirectoryHost::NowMs() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

void DirectoryHost::OnConnect(struct mosquitto* client, void* self, int code) {
    auto& host = *static_cast<DirectoryHost*>(self);
    if (code != 0) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: %s\n", ConnackProblem(code).c_str());
        return;
    }
    std::lock_guard lock(host.mutex_);
    host.connected_ = true;
    host.ownAddress_ = OwnGameAddress(Mosquitto()->socket(client), host.gamePort_);
    if (!host.ownAddress_ && !host.mapped_) {
        std::fprintf(stderr, "korsupport: the session is not listed on the internet: no address of this machine\n");
        return;
    }
    host.throttle_.Forget();
    host.PublishLocked();
}

void DirectoryHost::OnPublish(struct mosquitto*, void* self, int mid) {
    auto& host = *static_cast<DirectoryHost*>(self);
    std::lock_guard lock(host.mutex_);
    if (mid == host.clearingMid_) {
        host.cleared_ = true;
        host.changed_.notify_all();
    }
}

void DirectoryHost::Run() {
    int pause = kFirstPauseS;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        lock.unlock();
        const int result = Mosquitto()->loop(client_, kLoopTimeoutMs, 1);
        lock.lock();
        if (result == MOSQ_ERR_SUCCESS) {
            if (connected_) pause = kFirstPauseS;
            continue;
        }
        connected_ = false;
        changed_.notify_all();
        if (stop_) break;
        changed_.wait_for(lock, std::chrono::seconds(pause), [&] { return stop_; });
        if (stop_) break;
        pause = std::min(pause * 2, kLongestPauseS);
        lock.unlock();
        Mosquitto()->reconnect_async(client_);
        lock.lock();
    }
}

}  // namespace altavex
