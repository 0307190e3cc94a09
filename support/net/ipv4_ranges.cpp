#include "support/net/ipv4_ranges.h"

#include <algorithm>
#include <array>

namespace altavex {
namespace {

struct Range {
    std::uint32_t network;
    int prefix;

    bool Holds(std::uint32_t address) const {
        const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
        return (address & mask) == network;
    }
};

constexpr std::array<Range, 11> kNotPublic{{
    {0x00000000, 8},   // this network
    {0x0A000000, 8},   // private
    {0x64400000, 10},  // shared by a carrier's NAT
    {0x7F000000, 8},   // loopback
    {0xA9FE0000, 16},  // link-local
    {0xAC100000, 12},  // private
    {0xC0000000, 24},  // protocol assignments
    {0xC0A80000, 16},  // private
    {0xC6120000, 15},  // benchmarking
    {0xE0000000, 4},   // multicast
    {0xF0000000, 4},   // reserved, and the limited broadcast
}};

}  // namespace

bool IsUnicastTarget(std::uint32_t address) {
    const std::uint32_t top = address >> 24;
    return top != 0 && (top < 224 || top > 239) && address != 0xFFFFFFFFu;
}

bool IsPublicUnicast(std::uint32_t address) {
    return std::none_of(kNotPublic.begin(), kNotPublic.end(), [&](const Range& range) { return range.Holds(address); });
}

}  // namespace altavex
