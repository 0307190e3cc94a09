// The event loop's timers and its posts from other threads, on a clock the test advances.
#include "platform/event_loop.h"
#include "platform/event_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace altavex {
namespace {

class EventLoopTest : public ::testing::Test {
protected:
    void Run() {
        while (!input.Empty()) loop.RunUntil([this] { return input.Empty(); });
    }

    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    std::string trace;
};

TEST_F(EventLoopTest, OneShotTimerTicksOnceAtItsDeadlineAndStops) {
    Timer once(loop, [&] { trace += "once@" + std::to_string(clock.NowMs()) + " "; });
    once.StartOnceAt(clock.NowMs() + 250);
    EXPECT_EQ(loop.RunningTimerCount(), 1u);
    // The wait ends at the deadline even though the script advances past it in one step.
    input.Advance(1000);
    Run();
    EXPECT_EQ(trace, "once@1250 ");
    EXPECT_FALSE(once.Running());
    EXPECT_EQ(loop.RunningTimerCount(), 0u);
}

TEST_F(EventLoopTest, OneShotTimerMayStartItselfAgainAndAPastDeadlineTicksAtOnce) {
    int ticks = 0;
    Timer once(loop, [&] {
        if (++ticks < 3) once.StartOnceAt(clock.NowMs() + 100);
    });
    once.StartOnceAt(clock.NowMs() - 1);
    loop.ProcessPendingEvents();
    EXPECT_EQ(ticks, 1);
    input.Advance(1000);
    Run();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(once.Running());
}

TEST_F(EventLoopTest, RepeatingAndOneShotTimersTickSideBySide) {
    Timer repeating(loop, 100, [&] { trace += "r "; });
    Timer once(loop, [&] { trace += "once "; });
    repeating.Start();
    once.StartOnceAt(clock.NowMs() + 150);
    input.Advance(350);
    Run();
    EXPECT_EQ(trace, "r once r r ");
    // Changing the interval of a one-shot timer does not make it repeat.
    once.StartOnceAt(clock.NowMs() + 50);
    once.SetInterval(10);
    repeating.Stop();
    trace.clear();
    input.Advance(300);
    Run();
    EXPECT_EQ(trace, "once ");
}

TEST_F(EventLoopTest, PostedTaskRunsBeforeTheNextEventAndWakesAWaitWithNothingScripted) {
    input.Push(InputEvent::Key('a'));
    loop.SetDispatcher([&](const InputEvent&) { trace += "key "; });
    loop.Post([&] { trace += "task "; });
    Run();
    EXPECT_EQ(trace, "task key ");

    // A post while the script is empty ends the wait instead of running out of script.
    trace.clear();
    bool done = false;
    input.SetIdleHandler([&] {
        input.SetIdleHandler(nullptr);
        loop.Post([&] { done = true; });
    });
    loop.RunUntil([&] { return done; });
    EXPECT_TRUE(done);
}

// The real SDL queue: a thread's post wakes a loop that sleeps with no timer and no input, and
// the task runs on the loop's thread.
TEST(EventLoopPostTest, PostFromAnotherThreadWakesTheSleepingLoop) {
    SystemClock clock;
    SdlEventSource source(clock);
    EventLoop loop(clock, source);
    const auto loopThread = std::this_thread::get_id();
    int results = 0;
    bool onLoopThread = true;
    std::thread worker([&loop, &results, &onLoopThread, loopThread] {
        for (int i = 0; i < 3; ++i) {
            loop.Post([&results, &onLoopThread, loopThread] {
                onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
                ++results;
            });
        }
    });
    loop.RunUntil([&] { return results == 3; });
    worker.join();
    EXPECT_EQ(results, 3);
    EXPECT_TRUE(onLoopThread);
}

// A loop on the real SDL queue with a guard: a one-shot timer far in the future that ends any
// wait a lost wake-up would have left asleep. A loop still running at the guard's time slept
// through a post.
class RealQueueLoop : public ::testing::Test {
protected:
    RealQueueLoop() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
    ~RealQueueLoop() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
    void ArmGuard() {
        guardAt = clock.NowMs() + 10000;
        guard.StartOnceAt(guardAt);
    }
    bool GuardPassed() const { return clock.NowMs() >= guardAt; }

    SystemClock clock;
    SdlEventSource source{clock};
    EventLoop loop{clock, source};
    std::uint64_t guardAt = 0;
    Timer guard{loop, [] {}};
};

// A timer's tick (a screen change, say) posts a task and handles what is pending. While that
// task runs, another thread posts, so the nested poll takes the second post's wake-up. The second
// post must still run before the loop sleeps.
TEST_F(RealQueueLoop, APostWhoseWakeUpANestedPollTookStillRuns) {
    bool ran = false;
    Timer screenChange(loop, [&] {
        loop.Post([&] {
            std::thread poster([&] { loop.Post([&] { ran = true; }); });
            poster.join();
        });
        loop.ProcessPendingEvents();
    });
    screenChange.StartOnceAt(clock.NowMs());
    ArmGuard();
    loop.RunUntil([&] { return ran || GuardPassed(); });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(GuardPassed()) << "the loop slept through a post";
}

// Another thread posts at every moment of the loop's round, many times over: whether the post
// lands before the check for work, during a nested poll or after the loop decided to sleep, the
// loop runs it, each time long before its round's guard.
TEST_F(RealQueueLoop, PostsRacingTheLoopsWaitAlwaysWakeIt) {
    constexpr int kRounds = 2000;
    std::mutex mutex;
    std::condition_variable turn;
    int go = 0;  // the round the poster may post for
    std::atomic<int> ran = 0;
    std::thread poster([&] {
        for (int round = 1; round <= kRounds; ++round) {
            {
                std::unique_lock lock(mutex);
                turn.wait(lock, [&] { return go >= round; });
            }
            loop.Post([&ran, round] { ran = round; });
        }
    });
    // Half of the rounds begin with a timer whose tick polls, as a screen change does.
    Timer screenChange(loop, [&] { loop.ProcessPendingEvents(); });
    bool slept = false;
    for (int round = 1; round <= kRounds && !slept; ++round) {
        ArmGuard();
        if (round % 2) screenChange.StartOnceAt(clock.NowMs());
        {
            std::lock_guard lock(mutex);
            go = round;
        }
        turn.notify_one();
        loop.RunUntil([&] { return ran == round || GuardPassed(); });
        slept = GuardPassed();
    }
    {
        std::lock_guard lock(mutex);
        go = kRounds;  // frees the poster if the guard ended the rounds early
    }
    turn.notify_one();
    poster.join();
    EXPECT_FALSE(slept) << "the loop slept through a post, at round " << ran + 1;
    EXPECT_EQ(ran, kRounds);
}

// A raw observer on the real SDL queue: what it takes never reaches the loop; what it keeps for
// later comes back, in order, in front of what is queued once the observer is gone.
TEST(EventLoopRawObserverTest, TakenEventsStayAwayAndKeptOnesComeBackInFront) {
    SystemClock clock;
    SdlEventSource source(clock);
    EventLoop loop(clock, source);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::string keys;
    loop.SetDispatcher([&keys](const InputEvent& event) {
        if (event.kind == InputEvent::Kind::KeyDown) keys += static_cast<char>(event.key);
    });
    const auto push = [](SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    };
    for (const char key : std::string("abcd")) push(key);
    loop.SetRawObserver([](const SDL_Event& event) {
        switch (event.key.keysym.sym) {
            case 'a':
                return RawEventUse::Taken;
            case 'b':
            case 'd':
                return RawEventUse::Later;
            default:
                return RawEventUse::Pass;
        }
    });
    loop.RunUntil([&keys] { return keys == "c"; });
    push('e');
    loop.SetRawObserver(nullptr);
    loop.RunUntil([&keys] { return keys.size() >= 4; });
    EXPECT_EQ(keys, "cbde");
}

}  // namespace
}  // namespace altavex
