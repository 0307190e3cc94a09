#include "support/net/source_limit.h"

#include <algorithm>

namespace altavex {

SourceLimit::SourceLimit(std::uint32_t burst, std::uint64_t refillMs, std::size_t addresses)
    : window_(static_cast<std::uint64_t>(std::max<std::uint32_t>(burst, 1)) * refillMs),
      refillMs_(refillMs),
      addresses_(addresses) {}

bool SourceLimit::Take(std::uint32_t address, std::uint64_t nowMs) {
    auto found = due_.find(address);
    if (found == due_.end()) {
        if (due_.size() >= addresses_) std::erase_if(due_, [&](const auto& entry) { return entry.second <= nowMs; });
        if (due_.size() >= addresses_) return false;
        found = due_.emplace(address, nowMs).first;
    }
    // The share is spent ahead of time one refill at a time, at most `burst` refills ahead.
    const std::uint64_t due = std::max(found->second, nowMs) + refillMs_;
    if (due > nowMs + window_) return false;
    found->second = due;
    return true;
}

}  // namespace altavex
