/*
 * Decides which ENet peers may stay connected: none from a banned address, at most kPerAddress at
 * once per address, and each must be greeted within kHelloWaitMs of connecting. Once its deadline
 * passes, Overdue hands the peer back and stops tracking it. Clear empties both the connection and
 * ban lists.
 */
#include "support/net/connection_admission.h"

#include <algorithm>

namespace altavex {

ConnectionAdmission::Verdict ConnectionAdmission::Connect(const ENetPeer* connection, std::uint32_t address,
                                                          std::uint64_t nowMs) {
    // A place ENet gave again before this one heard it was let go.
    Gone(connection);
    if (Banned(address)) return Verdict::Banned;
    const auto held = std::count_if(connections_.begin(), connections_.end(),
                                    [&](const Connection& c) { return c.address == address; });
    // The ban is checked first, so a banned address gets Banned even when it also holds
    // kPerAddress entries.
    if (static_cast<std::size_t>(held) >= kPerAddress) return Verdict::TooMany;
    connections_.push_back(Connection{connection, address, nowMs + kHelloWaitMs});
    return Verdict::Admitted;
}

void ConnectionAdmission::Greeted(const ENetPeer* connection) {
    for (Connection& c : connections_)
        if (c.peer == connection) c.helloBy.reset();
}

void ConnectionAdmission::Gone(const ENetPeer* connection) {
    std::erase_if(connections_, [&](const Connection& c) { return c.peer == connection; });
}

std::vector<const ENetPeer*> ConnectionAdmission::Overdue(std::uint64_t nowMs) {
    std::vector<const ENetPeer*> overdue;
    for (const Connection& c : connections_)
        if (c.helloBy && *c.helloBy <= nowMs) overdue.push_back(c.peer);
    // Entries are removed with the same test after being collected, so each overdue peer is
    // returned only once.
    std::erase_if(connections_, [&](const Connection& c) { return c.helloBy && *c.helloBy <= nowMs; });
    return overdue;
}

void ConnectionAdmission::Ban(std::uint32_t address) {
    if (!Banned(address)) banned_.push_back(address);
}

bool ConnectionAdmission::Banned(std::uint32_t address) const {
    return std::find(banned_.begin(), banned_.end(), address) != banned_.end();
}

void ConnectionAdmission::Clear() {
    connections_.clear();
    banned_.clear();
}

}  // namespace altavex
