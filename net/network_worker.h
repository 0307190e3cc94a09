// Where the lobby's session calls run. Any of them may wait on the network (a listing waits for
// answers, a join for the host), so the front end makes them on a thread of their own and hears
// the outcome on its event loop; the user-interface thread never waits for a peer.
//
// Work is done in the order it was submitted, one piece at a time, on the one Network the worker
// owns: the session layer's buffers are only ever touched there. What a piece of work found is
// handed back by value to its `done`, which runs on the loop's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "net/network.h"

namespace altavex {

class NetworkWorker {
public:
    using Work = std::function<void(Network&)>;
    using Done = std::function<void()>;

    virtual ~NetworkWorker() = default;

    // Runs `work` where it may wait, then `done` (when given) on the loop's thread.
    virtual void Submit(Work work, Done done = {}) = 0;
    // The connection providers, at once: they come from the installation's settings, so listing
    // them never waits on the network, and it is safe beside the work under way.
    virtual std::vector<Provider> Providers() = 0;
    // Gives up the join the worker is waiting in, if it is in one.
    virtual void CancelWait() {}

    // Runs `work` for a value and hands the value to `done` on the loop's thread.
    template <class Result>
    void Ask(std::function<Result(Network&)> work, std::function<void(Result)> done) {
        auto result = std::make_shared<std::optional<Result>>();
        Submit([work = std::move(work), result](Network& network) { result->emplace(work(network)); },
               [done = std::move(done), result] { done(std::move(**result)); });
    }
};

// Runs each piece of work and its `done` at once, on the caller's thread: for tests that drive a
// lobby step by step and for programs with no event loop.
class InlineWorker final : public NetworkWorker {
public:
    explicit InlineWorker(Network& network) : network_(network) {}

    void Submit(Work work, Done done) override {
        work(network_);
        if (done) done();
    }
    std::vector<Provider> Providers() override { return network_.ListProviders(); }

private:
    Network& network_;
};

// A thread of its own that sleeps until work arrives. `post` hands a `done` to the event loop
// (EventLoop::Post); it must stay callable until the worker is destroyed. The destructor lets the
// work already queued finish (a goodbye still goes out) and drops the `done`s not yet posted.
class ThreadWorker final : public NetworkWorker {
public:
    using Post = std::function<void(Done)>;

    ThreadWorker(SessionCalls& calls, Post post);
    ~ThreadWorker() override;
    ThreadWorker(const ThreadWorker&) = delete;
    ThreadWorker& operator=(const ThreadWorker&) = delete;

    void Submit(Work work, Done done) override;
    std::vector<Provider> Providers() override { return Network(calls_).ListProviders(); }
    void CancelWait() override { calls_.CancelWait(); }

    // True on a worker's own thread; the library's session calls check it in debug builds.
    static bool OnWorkerThread();

private:
    void Run();

    SessionCalls& calls_;
    Network network_;
    Post post_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<Work, Done>> queue_;
    bool stopping_ = false;
    // Read and cleared on the loop's thread only.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread thread_;
};

}  // namespace altavex
