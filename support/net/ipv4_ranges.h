// What an IPv4 address (host order) can stand for, by the ranges it falls in.
#pragma once

#include <cstdint>

namespace altavex {

// One machine can be sent to at this address: not "this network" (0/8, the unspecified address
// among them), a multicast group (224/4) or the limited broadcast (255.255.255.255).
bool IsUnicastTarget(std::uint32_t address);

// The internet reaches this address: a unicast one outside the private (10/8, 172.16/12,
// 192.168/16), shared (100.64/10), loopback, link-local, protocol (192.0.0/24), benchmarking and
// reserved ranges. The documentation ranges count as public: they stand for the internet in
// examples and tests.
bool IsPublicUnicast(std::uint32_t address);

}  // namespace altavex
