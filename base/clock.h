// Time for timers, double-clicks and sounds comes from one clock, so that tests can replace the
// real one with a clock they advance by hand and never have to sleep.
#pragma once

#include <atomic>
#include <cstdint>

namespace altavex {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t NowMs() const = 0;
};

// Milliseconds since an arbitrary start, from the system's monotonic clock.
class SystemClock final : public Clock {
public:
    std::uint64_t NowMs() const override;
};

// A clock that moves only when a test says so.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t startMs = 1000) : now_(startMs) {}
    std::uint64_t NowMs() const override { return now_.load(); }
    void Advance(std::uint64_t ms) { now_ += ms; }

private:
    std::atomic<std::uint64_t> now_;  // read by other threads (a session engine's service thread)
};

}  // namespace altavex
