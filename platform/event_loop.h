// The one event loop of the user-interface thread.
//
// Handlers run one at a time. An operation that waits for the player inside a handler (a modal
// dialog, a movie) runs a nested loop with RunUntil; timers tick at every nesting level. A wait
// sleeps until the next input or the next timer deadline, so an idle screen costs no CPU.
#pragma once

#include "platform/core/clock.h"
#include "platform/event_source.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace altavex {

class Timer;

class EventLoop {
public:
    using Dispatcher = std::function<void(const InputEvent&)>;
    using Redrawer = std::function<void()>;

    EventLoop(const Clock& clock, EventSource& source) : clock_(clock), source_(source) {}
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void SetDispatcher(Dispatcher dispatcher) { dispatch_ = std::move(dispatcher); }
    // Called before every wait, so that what changed is on screen while the program waits.
    void SetRedrawer(Redrawer redraw) { redraw_ = std::move(redraw); }

    // Handles the queued events and the due timers, then returns without waiting.
    void ProcessPendingEvents();
    // Handles events and timers until `done` is true; checked after every event and tick.
    void RunUntil(const std::function<bool()>& done);
    // Runs every timer whose deadline has passed, once each.
    void RunDueTimers();

    const Clock& clock() const { return clock_; }

private:
    friend class Timer;
    void Register(Timer* timer);
    void Unregister(Timer* timer);
    std::optional<std::uint64_t> NextDeadline() const;
    void Redraw();

    const Clock& clock_;
    EventSource& source_;
    Dispatcher dispatch_;
    Redrawer redraw_;
    std::vector<Timer*> timers_;
};

// A repeating timer owned by whoever needs it (a screen, a dialog); it unregisters itself when
// destroyed. Like the timers the screens were designed for, a late timer ticks once, not once
// per missed interval.
class Timer {
public:
    Timer(EventLoop& loop, std::uint32_t intervalMs, std::function<void()> onTick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Starts the timer; a running timer begins its count anew.
    void Start();
    void Stop();
    bool Running() const { return running_; }
    // A running timer begins its count anew with the new interval.
    void SetInterval(std::uint32_t ms);
    std::uint32_t Interval() const { return intervalMs_; }

private:
    friend class EventLoop;
    EventLoop& loop_;
    std::uint32_t intervalMs_;
    std::function<void()> onTick_;
    bool running_ = false;
    std::uint64_t deadline_ = 0;
};

}  // namespace altavex
