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

#include "net/session_calls.h"

namespace altavex::testing {

class RecordingCalls final : public SessionCalls {
public:
    explicit RecordingCalls(SessionCalls& inner) : inner_(inner) {}

    std::vector<int> sentKinds;
    std::vector<int> receivedKinds;
    std::function<void(int kind, std::int32_t sender)> onReceived;

    std::int32_t GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record) override {
        return inner_.GetProvider(index, record);
    }
    std::int32_t Initialise(std::span<const std::uint8_t, kProviderIdSize> provider) override {
        return inner_.Initialise(provider);
    }
    std::int32_t ListSessions(std::span<std::uint8_t> records) override { return inner_.ListSessions(records); }
    std::int32_t CreateSession(std::string_view mission, std::string_view name,
                               std::span<std::uint8_t, kNetGameInfoSize> info) override {
        return inner_.CreateSession(mission, name, info);
    }
    std::int32_t JoinSession(std::span<const std::uint8_t, kSessionInfoSize> session,
                             std::span<const std::uint8_t, 64> name) override {
        return inner_.JoinSession(session, name);
    }
    std::int32_t CreatePlayer(std::string_view name, std::span<std::uint8_t, kNetGameInfoSize> info) override {
        return inner_.CreatePlayer(name, info);
    }
    std::int32_t GetPlayers(std::span<std::uint8_t> records) override { return inner_.GetPlayers(records); }
    std::int32_t SetSessionLong(std::int32_t index, std::int32_t value) override {
        return inner_.SetSessionLong(index, value);
    }
    std::int32_t Send(std::span<const std::uint8_t> message) override {
        if (message.size() >= 2) sentKinds.push_back(message[1]);
        return inner_.Send(message);
    }
    std::int32_t Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) override {
        if (holding_) {
            TakeArrived();
            return 1;
        }
        std::int32_t result = 0;
        if (held_.empty()) {
            result = inner_.Receive(sender, buffer, size);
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

    // From now on the lobby reads nothing; what arrives is kept, in order.
    void Hold() { holding_ = true; }
    // The lobby reads what was kept, then what arrives.
    void LetThrough() { holding_ = false; }
    // Whether a message of this kind has arrived and is kept (takes in what has arrived first).
    bool Keeps(int kind) {
        TakeArrived();
        return std::any_of(held_.begin(), held_.end(), [&](const Held& m) { return m.bytes[1] == kind; });
    }
    std::int32_t SessionHost() override { return inner_.SessionHost(); }
    void Close() override { inner_.Close(); }
    void Terminate() override { inner_.Terminate(); }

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
            if (inner_.Receive(sender, buffer, size) != 0) return;
            if (size < 2) continue;
            held_.push_back({sender, {buffer.begin(), buffer.begin() + size}});
        }
    }

    SessionCalls& inner_;
    bool holding_ = false;
    std::deque<Held> held_;
};

}  // namespace altavex::testing
