/*
 * Runs the user-interface thread's loop: RunUntil and ProcessPendingEvents take turns at posted
 * tasks, queued input handed to the dispatcher, and timers whose deadline has passed, and they
 * redraw before waiting. Timers register with the loop when built and leave when destroyed, and
 * the loop reads their fields directly. Post is the only path in from other threads: it queues
 * under a mutex, then wakes the source.
 */
#include "platform/event_loop.h"

#include <algorithm>

namespace altavex {
namespace {

// Set on any thread that constructs a loop and never cleared here, so OnLoopThread stays true on
// that thread afterwards.
thread_local bool loopThread = false;

}  // namespace

EventLoop::EventLoop(const Clock& clock, EventSource& source) : clock_(clock), source_(source) {
    loopThread = true;
}

bool EventLoop::OnLoopThread() {
    return loopThread;
}

void EventLoop::Register(Timer* timer) {
    // Registering twice keeps one entry, so RunDueTimers ticks a timer at most once per round.
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void EventLoop::Unregister(Timer* timer) {
    std::erase(timers_, timer);
}

std::size_t EventLoop::RunningTimerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer* timer) { return timer->running_; }));
}

std::optional<std::uint64_t> EventLoop::NextDeadline() const {
    std::optional<std::uint64_t> next;
    for (const Timer* timer : timers_) {
        // With no running timer there is no deadline, and the wait sleeps until input or a post.
        if (timer->running_ && (!next || timer->deadline_ < *next)) next = timer->deadline_;
    }
    return next;
}

void EventLoop::RunDueTimers() {
    const std::uint64_t now = clock_.NowMs();
    // A tick may start, stop or destroy timers: work on a copy and check each is still there.
    const std::vector<Timer*> snapshot = timers_;
    for (Timer* timer : snapshot) {
        if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) continue;
        if (!timer->running_ || timer->deadline_ > now) continue;
        if (timer->once_) {
            timer->running_ = false;  // before the tick, which may start it again
        } else {
            // Counted from now, not from the old deadline: a timer due at 100 with interval 50
            // that runs at 230 is next due at 280, with no catch-up ticks.
            timer->deadline_ = now + timer->intervalMs_;
        }
        timer->onTick_();
    }
}

void EventLoop::Post(Task task) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(task));
    }
    // The wake comes after the task is queued and the lock released, so the woken wait finds the
    // task.
    source_.Wake();
}

bool EventLoop::RunPostedTasks() {
    std::vector<Task> tasks;
    {
        std::lock_guard lock(postedMutex_);
        tasks.swap(posted_);
    }
    // Tasks posted while these run wait for the next round, so a task that posts itself again
    // cannot keep the loop from its input.
    for (Task& task : tasks) task();
    return !tasks.empty();
}

void EventLoop::Redraw() {
    if (redraw_) redraw_();
}

std::optional<InputEvent> EventLoop::Poll() {
    std::optional<InputEvent> event = source_.PollEvent();
    RunPostedTasks();
    return event;
}

void EventLoop::ProcessPendingEvents() {
    ProcessPendingEventsWithoutDrawing();
    Redraw();
}

void EventLoop::ProcessPendingEventsWithoutDrawing() {
    RunPostedTasks();
    while (auto event = Poll()) {
        if (dispatch_) dispatch_(*event);
    }
    RunDueTimers();
}

void EventLoop::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        // A posted task may end the wait, so that is checked before timers run or anything is
        // drawn.
        if (RunPostedTasks() && done()) break;
        RunDueTimers();
        if (done()) break;
        Redraw();
        // Sleeps no later than the nearest deadline; a wake-up or a deadline returns no event.
        if (auto event = source_.WaitEvent(NextDeadline())) {
            if (dispatch_) dispatch_(*event);
        }
    }
    // The state that ended the loop is drawn before the caller goes on.
    Redraw();
}

Timer::Timer(EventLoop& loop, std::uint32_t intervalMs, std::function<void()> onTick)
    : loop_(loop), intervalMs_(intervalMs), onTick_(std::move(onTick)) {
    loop_.Register(this);
}

Timer::~Timer() {
    loop_.Unregister(this);
}

void Timer::Start() {
    running_ = true;
    once_ = false;
    deadline_ = loop_.clock().NowMs() + intervalMs_;
}

void Timer::StartOnceAt(std::uint64_t deadlineMs) {
    running_ = true;
    once_ = true;
    deadline_ = deadlineMs;
}

void Timer::Stop() {
    running_ = false;
}

void Timer::SetInterval(std::uint32_t ms) {
    intervalMs_ = ms;
    // A once timer keeps its deadline; the new interval only counts when it is started with Start.
    if (running_ && !once_) Start();
}

}  // namespace altavex
