// The lamps of the menu screens and dialogs blink on a 150 ms timer: each tick shows the lamp lit
// or dark in turn, and the phase is kept while the timer is stopped, so a lamp picks up where it
// left off.
#pragma once

#include "platform/event_loop.h"

#include <functional>

namespace altavex {

class LampBlinker {
public:
    static constexpr std::uint32_t kStepMs = 150;

    // `show` puts the lamps lit (true) or dark; `firstTickLights` says what the first tick shows.
    LampBlinker(EventLoop& loop, std::function<void(bool lit)> show, bool firstTickLights = false)
        : show_(std::move(show)), nextLit_(firstTickLights), timer_(loop, kStepMs, [this] { Tick(); }) {}

    void Start() { timer_.Start(); }
    // Starts with the first tick showing `lit`.
    void Start(bool lit) {
        nextLit_ = lit;
        timer_.Start();
    }
    void Stop() { timer_.Stop(); }
    bool Running() const { return timer_.Running(); }

private:
    void Tick() {
        const bool lit = nextLit_;
        nextLit_ = !nextLit_;
        show_(lit);
    }

    std::function<void(bool lit)> show_;
    bool nextLit_;
    Timer timer_;
};

}  // namespace altavex
