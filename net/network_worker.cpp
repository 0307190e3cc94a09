#include "net/network_worker.h"

namespace altavex {
namespace {

thread_local bool onWorkerThread = false;

}  // namespace

ThreadWorker::ThreadWorker(SessionCalls& calls, Post post)
    : calls_(calls), network_(calls), post_(std::move(post)), thread_([this] { Run(); }) {}

ThreadWorker::~ThreadWorker() {
    // An answer already posted to the loop but not yet run finds nobody to tell.
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ThreadWorker::Submit(Work work, Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(work), std::move(done));
    }
    wake_.notify_one();
}

bool ThreadWorker::OnWorkerThread() {
    return onWorkerThread;
}

void ThreadWorker::Run() {
    onWorkerThread = true;
    for (;;) {
        std::pair<Work, Done> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        // No lock is held while the work waits on the network.
        next.first(network_);
        bool stopping;
        {
            std::lock_guard lock(mutex_);
            stopping = stopping_;
        }
        // The loop that would run it may already be going away.
        if (next.second && !stopping)
            post_([alive = alive_, done = std::move(next.second)] {
                if (*alive) done();
            });
    }
}

}  // namespace altavex
