// ENet connections of a test's own, without the library: what an attacker does (connections that
// never speak, joins from a banned address, a member that stops reading), or a host that never
// answers. Serviced on a thread of their own that waits on the socket; `onEvent` sees every event
// there, under the same lock as the calls made from the test's thread.
#pragma once

#include <arpa/inet.h>
#include <poll.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <span>
#include <stdexcept>
#include <thread>

#include "support/net/network_libraries.h"

namespace altavex::testing {

inline ENetAddress Loopback(std::uint32_t hostOrder, std::uint16_t port = 0) {
    return ENetAddress{htonl(hostOrder), port};
}

class RawEnet {
public:
    // An ENet host of `peers` connections bound to `address` (port 0: any free one).
    RawEnet(ENetAddress address, std::size_t peers) : enet_(*Enet()) {
        host_ = enet_.host_create(&address, peers, 1, 0, 0);
        if (host_ == nullptr) throw std::runtime_error("enet_host_create");
        thread_ = std::thread([this] { Service(); });
    }
    ~RawEnet() {
        stop_ = true;
        thread_.join();
        enet_.host_destroy(host_);
    }

    template <class Call>
    auto Locked(Call call) {
        std::lock_guard lock(mutex_);
        return call(host_);
    }
    ENetPeer* Connect(ENetAddress to) {
        return Locked([&](ENetHost* host) { return enet_.host_connect(host, &to, 1, 0); });
    }
    // Sent reliably at the next service; call from onEvent or within Locked.
    void Send(ENetPeer* peer, std::span<const std::uint8_t> bytes) {
        enet_.peer_send(peer, 0, enet_.packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    // From now on nothing is read, acknowledged or sent: the connections fall silent.
    void StopReading() { stopped_ = true; }

    std::function<void(ENetEvent&)> onEvent;

private:
    void Service() {
        while (!stop_ && !stopped_) {
            pollfd wait{static_cast<int>(host_->socket), POLLIN, 0};
            poll(&wait, 1, 10);
            std::lock_guard lock(mutex_);
            ENetEvent event{};
            while (enet_.host_service(host_, &event, 0) > 0) {
                if (onEvent) onEvent(event);
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_.packet_destroy(event.packet);
            }
            enet_.host_flush(host_);
        }
    }

    const EnetLibrary& enet_;
    ENetHost* host_ = nullptr;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stop_ = false, stopped_ = false;
};

}  // namespace altavex::testing
