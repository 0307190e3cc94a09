// The one event loop of the user-interface thread.
//
// Handlers run one at a time. An operation that waits for the player inside a handler (a modal
// dialog, a movie, a control capture) runs a nested loop with RunUntil; timers tick and the
// window redraws at every nesting level. A wait sleeps until the next input, the next timer
// deadline or the next post, so an idle screen costs no CPU.
//
// Other threads never touch widgets. A movie decoder or a network service that has something for
// the screens hands it over with Post: the task is queued, the sleeping wait wakes, and the task
// runs on this thread before the next event. Post is the only member that may be called from
// another thread; whoever owns such a thread ends it before the loop goes away.
#pragma once

#include "base/clock.h"
#include "platform/event_source.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace altavex {

class Timer;

class EventLoop {
public:
    using Dispatcher = std::function<void(const InputEvent&)>;
    using Redrawer = std::function<void()>;
    using Task = std::function<void()>;

    EventLoop(const Clock& clock, EventSource& source);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void SetDispatcher(Dispatcher dispatcher) { dispatch_ = std::move(dispatcher); }
    // Called before every wait, so that what changed is on screen while the program waits.
    void SetRedrawer(Redrawer redraw) { redraw_ = std::move(redraw); }

    // Handles the posted tasks, the queued events and the due timers, then returns without
    // waiting.
    void ProcessPendingEvents();
    // The same without drawing what changed, which the next redraw draws. For the start, whose
    // first picture on the screen is a screen's (the logo, or the main menu from the game), not
    // the empty window the screens are set up in. A loop nested in a handler (a dialog) draws.
    void ProcessPendingEventsWithoutDrawing();
    // Handles tasks, events and timers until `done` is true; checked after each of them.
    void RunUntil(const std::function<bool()>& done);
    // Runs every timer whose deadline has passed, once each.
    void RunDueTimers();

    // Queues `task` to run on the loop's thread and wakes the wait. Safe from any thread.
    void Post(Task task);
    // Shows every SDL event to `observer` before the loop handles it (EventSource::SetRawObserver);
    // null removes it.
    void SetRawObserver(RawEventObserver observer) { source_.SetRawObserver(std::move(observer)); }

    const Clock& clock() const { return clock_; }
    // True on a thread that made an event loop: a user-interface thread, which must never wait on
    // the network (the session calls check it in debug builds).
    static bool OnLoopThread();
    // How many timers are running: an idle screen has none.
    std::size_t RunningTimerCount() const;

private:
    friend class Timer;
    void Register(Timer* timer);
    void Unregister(Timer* timer);
    std::optional<std::uint64_t> NextDeadline() const;
    // Runs the tasks posted so far; returns whether there were any.
    bool RunPostedTasks();
    // The source's next queued event, after the posted tasks have run. A post is queued before its
    // wake-up, and a poll may take that wake-up (a handler or a timer that handles what is pending
    // polls from inside the loop's round): running the tasks after every poll means no wake-up is
    // used up while its task stays queued for a wait that nothing would end. A wait that takes a
    // wake-up returns at once, and the round begins again with the tasks.
    std::optional<InputEvent> Poll();
    void Redraw();

    const Clock& clock_;
    EventSource& source_;
    Dispatcher dispatch_;
    Redrawer redraw_;
    std::vector<Timer*> timers_;
    std::mutex postedMutex_;
    std::vector<Task> posted_;
};

// A timer owned by whoever needs it (a screen, a dialog, a player); it unregisters itself when
// destroyed. Started with Start it repeats: like the timers the screens were designed for, a late
// timer ticks once, not once per missed interval. Started with StartOnceAt it ticks once, at a
// time of the loop's clock, and stops.
class Timer {
public:
    Timer(EventLoop& loop, std::uint32_t intervalMs, std::function<void()> onTick);
    // A timer that is only ever started with StartOnceAt.
    Timer(EventLoop& loop, std::function<void()> onTick) : Timer(loop, 0, std::move(onTick)) {}
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Starts the repeating timer; a running timer begins its count anew.
    void Start();
    // Ticks once when the clock reaches `deadlineMs` (at once when it has passed), then stops.
    void StartOnceAt(std::uint64_t deadlineMs);
    void Stop();
    bool Running() const { return running_; }
    // A running repeating timer begins its count anew with the new interval.
    void SetInterval(std::uint32_t ms);
    std::uint32_t Interval() const { return intervalMs_; }

private:
    friend class EventLoop;
    EventLoop& loop_;
    std::uint32_t intervalMs_;
    std::function<void()> onTick_;
    bool running_ = false;
    bool once_ = false;
    std::uint64_t deadline_ = 0;
};

}  // namespace altavex
