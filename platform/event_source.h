// Where the event loop gets its input from: SDL's queue in the program, a script in tests.
#pragma once

#include "base/clock.h"
#include "platform/input_event.h"

#include <SDL_events.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace altavex {

// What an observer of SDL's own events (EventSource::SetRawObserver) made of one.
enum class RawEventUse {
    Pass,   // the loop handles it as usual
    Taken,  // the observer used it up, or dropped it
    Later,  // the loop handles it once the observer is gone
};
using RawEventObserver = std::function<RawEventUse(const SDL_Event&)>;

class EventSource {
public:
    virtual ~EventSource() = default;
    // The next event, or nothing once the clock has reached the deadline (no deadline: wait for
    // the next event however long it takes). Waiting sleeps; it never polls.
    virtual std::optional<InputEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) = 0;
    // The next queued event without waiting. Wake-ups it meets are used up and skipped: the loop
    // runs its posted tasks after every poll.
    virtual std::optional<InputEvent> PollEvent() = 0;
    // Makes the wait in progress, or else the next one, return nothing at once: a wait that takes
    // a wake-up returns at once, never with an event. Safe from any thread: the event loop's Post
    // calls it after queueing its task, so a wake-up taken anywhere finds the task queued.
    virtual void Wake() = 0;

    // Shows every SDL event to `observer` before it is translated for the loop (a control capture
    // reads joysticks and raw keys this way); a wait returns nothing after an event the observer
    // took. Null removes the observer and puts the events it kept for later back in front of
    // the queue, in their order.
    void SetRawObserver(RawEventObserver observer);

protected:
    // Whether an SDL event the source took goes on to be translated.
    bool Offer(const SDL_Event& event);
    bool Observed() const { return static_cast<bool>(observer_); }
    // Puts events back, in this order, before those still queued. A source that gives no SDL
    // events has none to put back.
    virtual void PutBack(const std::vector<SDL_Event>& /*events*/) {}

private:
    RawEventObserver observer_;
    std::vector<SDL_Event> later_;
};

// SDL's event queue, with mouse positions mapped from the window onto the canvas
// (base/canvas_placement.h).
class SdlEventSource final : public EventSource {
public:
    explicit SdlEventSource(const Clock& clock);
    std::optional<InputEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) override;
    std::optional<InputEvent> PollEvent() override;
    // Pushes an event of the front end's own wake-up type onto SDL's queue.
    void Wake() override;

private:
    void PutBack(const std::vector<SDL_Event>& events) override;

    const Clock& clock_;
    std::uint32_t wakeType_;
};

// Raised when a test's script has nothing left while the program waits for input: the test
// would otherwise hang.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the test script ran out while the program waited for input") {}
};

// A test's input: events and clock advances, consumed in order. An advance moves the manual
// clock and returns from the wait so that due timers run. SDL events (PushSdl) go the way the
// program's source takes them: to the raw observer, then translated. While an observer is set,
// the script gives SDL events only: an input event would pass the observer, which the program's
// input never does. A wake returns from the next wait
// without using a step. When the script is empty, the idle handler may add more (or post);
// otherwise the wait throws ScriptExhausted.
class ScriptedEventSource final : public EventSource {
public:
    explicit ScriptedEventSource(ManualClock& clock) : clock_(clock) {}

    ScriptedEventSource& Push(InputEvent event);
    ScriptedEventSource& PushSdl(const SDL_Event& event);
    ScriptedEventSource& Advance(std::uint64_t ms);
    // Mouse down and up at one place: a click.
    ScriptedEventSource& Click(int x, int y, MouseButton button = MouseButton::Left);
    void SetIdleHandler(std::function<void()> handler) { idle_ = std::move(handler); }
    bool Empty() const { return steps_.empty(); }

    std::optional<InputEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) override;
    std::optional<InputEvent> PollEvent() override;
    void Wake() override { woken_ = true; }

private:
    using Step = std::variant<InputEvent, std::uint64_t, SDL_Event>;
    void PutBack(const std::vector<SDL_Event>& events) override;
    // The event an SDL step gives the loop, when it gives one.
    std::optional<InputEvent> FromSdl(const SDL_Event& event);

    ManualClock& clock_;
    std::deque<Step> steps_;
    std::function<void()> idle_;
    std::atomic<bool> woken_ = false;
};

}  // namespace altavex
