// The few ENet calls every part of the session engine makes the same way: hosts with the
// engine's limits, reliable packets, timeouts from the settings, goodbyes that say why.
#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "support/net/network_libraries.h"
#include "support/net/network_settings.h"
#include "support/net/wire.h"

namespace altavex::session_enet {

// ENet limits, kept low: lobby messages are small and few.
inline constexpr std::size_t kMaxPacketSize = 8 * 1024;
inline constexpr std::size_t kMaxWaitingData = 256 * 1024;

// ENet, for a session that has a host: CreateHost loaded it before that host was made.
inline const EnetLibrary& Lib() {
    return *Enet();
}

// Null as well when ENet cannot be loaded (said on stderr): the session then fails to open.
ENetHost* CreateHost(const ENetAddress* address, std::size_t peers);

void SendPacket(ENetPeer* peer, std::span<const std::uint8_t> bytes);
void SetTimeouts(ENetPeer* peer, const NetworkSettings& settings);

inline enet_uint32 GoodbyeData(wire::Goodbye goodbye) {
    return static_cast<enet_uint32>(goodbye);
}

}  // namespace altavex::session_enet
