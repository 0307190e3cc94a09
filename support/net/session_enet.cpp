/*
 * Wraps the ENet calls the session engine makes the same way: hosts with one channel and the
 * engine's limits, reliable packets on channel 0, and timeouts taken from the settings.
 */
#include "support/net/session_enet.h"

namespace altavex::session_enet {

ENetHost* CreateHost(const ENetAddress* address, std::size_t peers) {
    const EnetLibrary* enet = Enet();
    if (enet == nullptr) return nullptr;
    ENetHost* host = enet->host_create(address, peers, 1, 0, 0);
    if (host == nullptr) return nullptr;
    host->maximumPacketSize = kMaxPacketSize;
    host->maximumWaitingData = kMaxWaitingData;
    return host;
}

void SendPacket(ENetPeer* peer, std::span<const std::uint8_t> bytes) {
    ENetPacket* packet = Lib().packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // The packet belongs to ENet only once peer_send accepts it, so a refused send destroys it
    // here.
    if (packet != nullptr && Lib().peer_send(peer, 0, packet) != 0) Lib().packet_destroy(packet);
}

void SetTimeouts(ENetPeer* peer, const NetworkSettings& settings) {
    const auto maximum = static_cast<enet_uint32>(settings.peerTimeoutMs);
    // The minimum is half the maximum: peerTimeoutMs 10000 gives 5000 and 10000 ms. A limit of 0
    // keeps ENet's default.
    Lib().peer_timeout(peer, 0, maximum / 2, maximum);
}

}  // namespace altavex::session_enet
