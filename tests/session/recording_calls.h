// Session calls that note the kind of every lobby message sent and received, passing each call
// on to the real ones.
#pragma once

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
        const std::int32_t result = inner_.Receive(sender, buffer, size);
        if (result == 0 && size >= 2) {
            receivedKinds.push_back(buffer[1]);
            if (onReceived) onReceived(buffer[1], sender);
        }
        return result;
    }
    std::int32_t SessionHost() override { return inner_.SessionHost(); }
    void Close() override { inner_.Close(); }
    void Terminate() override { inner_.Terminate(); }

private:
    SessionCalls& inner_;
};

}  // namespace altavex::testing
