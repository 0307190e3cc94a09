// Session calls that note the kind of every lobby message sent and received, passing each call
// on to the real ones. They can also hold the messages back: while held, what arrives is taken
// from the session and kept, and the lobby reads nothing until it is let through, so a test can
// wait for a message to have arrived without the lobby acting on it.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "engine_calls.h"

namespace altavex::testing {

class RecordingCalls final : public ForwardingCalls<SessionCalls> {
public:
    using ForwardingCalls::ForwardingCalls;

    std::vector<int> sentKinds;
    std::vector<int> receivedKinds;
    std::function<void(int kind, std::int32_t sender)> onReceived;

    std::int32_t Send(std::span<const std::uint8_t> message) override {
        if (message.size() >= 2) sentKinds.push_back(message[1]);
        return target_.Send(message);
    }
    std::int32_t Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) override {
        if (holding_) {
            TakeArrived();
            return 1;
        }
        std::int32_t result = 0;
        if (held_.empty()) {
            result = target_.Receive(sender, buffer, size);
        } else {
            const Held message = std::move(held_.front());
            held_.pop_front();
            if (size < 0 || message.bytes.size() > std::min(buffer.size(), static_cast<std::size_t>(size))) return 2;
            std::copy(message.bytes.begin(), message.bytes.end(), buffer.begin());
            size = static_cast<std::int32_t>(message.bytes.size());
            sender = message.sender;
        }
        if (result == 0 && size >= 2) {
            receivedKinds.push_back(buffer[1]);
            if (onReceived) onReceived(buffer[1], sender);
        }
        return result;
    }
    std::int32_t AddFavourite(std::string_view address) override { return target_.AddFavourite(address); }
    std::int32_t LastProblem() override { return target_.LastProblem(); }
    std::string PublicAddress() override { return target_.PublicAddress(); }
    std::int32_t RouterNotice() override { return target_.RouterNotice(); }

    // From now on the lobby reads nothing; what arrives is kept, in order.
    void Hold() { holding_ = true; }
    // The lobby reads what was kept, then what arrives.
    void LetThrough() { holding_ = false; }
    // Whether a message of this kind has arrived and is kept (takes in what has arrived first).
    bool Keeps(int kind) {
        TakeArrived();
        return std::any_of(held_.begin(), held_.end(), [&](const Held& m) { return m.bytes[1] == kind; });
    }

private:
    struct Held {
        std::int32_t sender = 0;
        std::vector<std::uint8_t> bytes;
    };

    void TakeArrived() {
        for (;;) {
            std::array<std::uint8_t, 4096> buffer{};
            std::int32_t sender = 0;
            std::int32_t size = static_cast<std::int32_t>(buffer.size());
            if (target_.Receive(sender, buffer, size) != 0) return;
            if (size < 2) continue;
            held_.push_back({sender, {buffer.begin(), buffer.begin() + size}});
        }
    }

    bool holding_ = false;
    std::deque<Held> held_;
};

}  // namespace altavex::testing
