// A network worker the test steps by hand: work waits in order until the test runs it, as work
// waits on a real worker while the network is slow, so that a test can act in between.
#pragma once

#include <deque>
#include <memory>
#include <utility>

#include "net/network_worker.h"

namespace altavex::testing {

class ManualWorker final : public NetworkWorker {
public:
    explicit ManualWorker(Network& network) : network_(network) {}
    // With a network of its own over `calls` (a lobby screen's worker).
    explicit ManualWorker(SessionCalls& calls) : own_(std::make_unique<Network>(calls)), network_(*own_) {}

    void Submit(Work work, Done done) override { queue_.emplace_back(std::move(work), std::move(done)); }
    std::vector<Provider> Providers() override { return network_.ListProviders(); }

    std::size_t Pending() const { return queue_.size(); }
    // Runs the oldest piece of work, then its answer.
    void RunNext() {
        auto [work, done] = std::move(queue_.front());
        queue_.pop_front();
        work(network_);
        if (done) done();
    }
    void RunAll() {
        while (!queue_.empty()) RunNext();
    }
    // Runs the oldest piece of work and keeps its answer back, as a network answer on its way.
    NetworkWorker::Done RunWorkOnly() {
        auto [work, done] = std::move(queue_.front());
        queue_.pop_front();
        work(network_);
        return done;
    }

private:
    std::unique_ptr<Network> own_;
    Network& network_;
    std::deque<std::pair<Work, Done>> queue_;
};

}  // namespace altavex::testing
