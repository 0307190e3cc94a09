// Session calls that note the kind of every lobby message sent and received, passing each call
// on to the real ones.
#pragma once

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
        const std::int32_t result = target_.Receive(sender, buffer, size);
        if (result == 0 && size >= 2) {
            receivedKinds.push_back(buffer[1]);
            if (onReceived) onReceived(buffer[1], sender);
        }
        return result;
    }
    std::int32_t AddFavourite(std::string_view address) override { return target_.AddFavourite(address); }
    std::int32_t LastProblem() override { return target_.LastProblem(); }
    std::string PublicAddress() override { return target_.PublicAddress(); }
};

}  // namespace altavex::testing
