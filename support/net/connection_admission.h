// The connections a hosted session lets in. A connection is refused at once when its address is
// banned from the session or already holds kPerAddress connections, and one that has not said
// hello within kHelloWaitMs is let go: connections that never speak cannot hold the session's
// places for long, nor can one address take them all.
#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace altavex {

class ConnectionAdmission final {
public:
    // Enough for a household behind one router; ENet refuses the connect beyond it too
    // (ENetHost::duplicatePeers), before it takes a place.
    static constexpr std::size_t kPerAddress = 8;
    static constexpr std::uint64_t kHelloWaitMs = 5000;

    enum class Verdict { Admitted, Banned, TooMany };

    // A new connection from an IPv4 address (network order); only an admitted one is kept.
    Verdict Connect(const ENetPeer* connection, std::uint32_t address, std::uint64_t nowMs);
    // It said hello: no deadline any more.
    void Greeted(const ENetPeer* connection);
    void Gone(const ENetPeer* connection);
    // The connections whose hello is overdue at nowMs; they are forgotten here.
    std::vector<const ENetPeer*> Overdue(std::uint64_t nowMs);

    // Refused from now on, whatever the port, until Clear.
    void Ban(std::uint32_t address);
    bool Banned(std::uint32_t address) const;
    void Clear();

private:
    struct Connection {
        const ENetPeer* peer = nullptr;
        std::uint32_t address = 0;
        std::optional<std::uint64_t> helloBy;  // none once it said hello
    };
    std::vector<Connection> connections_;  // at most the ENet host's peers
    std::vector<std::uint32_t> banned_;
};

}  // namespace altavex
