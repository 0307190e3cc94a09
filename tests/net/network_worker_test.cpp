// The network worker: work runs in order off the caller's thread, and each answer comes back
// through the post it was given; a worker that goes away finishes its work and tells nobody.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "fake_sessions.h"
#include "net/network_worker.h"

namespace altavex {
namespace {

// Stands in for the event loop: keeps what is posted until the test runs it.
class PostBox {
public:
    void Post(NetworkWorker::Done done) {
        {
            std::lock_guard lock(mutex_);
            posted_.push_back(std::move(done));
        }
        arrived_.notify_all();
    }
    // Waits (bounded, as a guard against a hang) until `count` answers were posted, then runs them.
    bool RunWhenPosted(std::size_t count) {
        std::vector<NetworkWorker::Done> ready;
        {
            std::unique_lock lock(mutex_);
            if (!arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return posted_.size() >= count; }))
                return false;
            ready.swap(posted_);
        }
        for (auto& done : ready) done();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<NetworkWorker::Done> posted_;
};

TEST(NetworkWorkerTest, WorkRunsInOrderOffTheCallersThreadAndAnswersThroughThePost) {
    testing::FakeSessions calls;
    PostBox box;
    std::vector<int> order;
    std::vector<int> answers;
    const auto caller = std::this_thread::get_id();
    {
        ThreadWorker worker(calls, [&box](NetworkWorker::Done done) { box.Post(std::move(done)); });
        for (int i = 0; i < 3; ++i)
            worker.Ask<int>(
                [&, i](Network&) {
                    EXPECT_NE(caller, std::this_thread::get_id());
                    EXPECT_TRUE(ThreadWorker::OnWorkerThread());
                    order.push_back(i);
                    return i * 10;
                },
                [&](int answer) { answers.push_back(answer); });
        ASSERT_TRUE(box.RunWhenPosted(3));
        EXPECT_FALSE(ThreadWorker::OnWorkerThread());
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2}), order);
    EXPECT_EQ((std::vector<int>{0, 10, 20}), answers);
}

TEST(NetworkWorkerTest, AnAnswerPostedAfterTheWorkerWentAwayIsDropped) {
    testing::FakeSessions calls;
    PostBox box;
    bool told = false;
    {
        ThreadWorker worker(calls, [&box](NetworkWorker::Done done) { box.Post(std::move(done)); });
        worker.Submit([](Network& network) { network.SendTextMessage(LobbyMessage::Close, ""); },
                      [&told] { told = true; });
        // The goodbye still goes out before the worker ends.
    }
    EXPECT_EQ(1u, calls.sent.size());
    box.RunWhenPosted(0);
    EXPECT_FALSE(told);
}

}  // namespace
}  // namespace altavex
