// A session engine of this process behind the front end's session calls, so that a test runs
// several lobbies in one process, each on an engine of its own.
#pragma once

#include "net/session_calls.h"
#include "support/net/session_engine.h"

namespace altavex::testing {

class EngineCalls final : public SessionCalls {
public:
    explicit EngineCalls(SessionEngine& engine) : engine_(engine) {}

    std::int32_t GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record) override {
        return engine_.GetProvider(index, record);
    }
    std::int32_t Initialise(std::span<const std::uint8_t, kProviderIdSize> provider) override {
        return engine_.Initialise(provider);
    }
    std::int32_t ListSessions(std::span<std::uint8_t> records) override { return engine_.ListSessions(records); }
    std::int32_t CreateSession(std::string_view mission, std::string_view name,
                               std::span<std::uint8_t, kNetGameInfoSize> info) override {
        return engine_.CreateSession(mission, name, info);
    }
    std::int32_t JoinSession(std::span<const std::uint8_t, kSessionInfoSize> session,
                             std::span<const std::uint8_t, 64> name) override {
        return engine_.JoinSession(session, name);
    }
    std::int32_t CreatePlayer(std::string_view name, std::span<std::uint8_t, kNetGameInfoSize> info) override {
        return engine_.CreatePlayer(name, info);
    }
    std::int32_t GetPlayers(std::span<std::uint8_t> records) override { return engine_.GetPlayers(records); }
    std::int32_t SetSessionLong(std::int32_t index, std::int32_t value) override {
        return engine_.SetSessionLong(index, value);
    }
    std::int32_t Send(std::span<const std::uint8_t> message) override { return engine_.Send(message); }
    std::int32_t Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) override {
        return engine_.Receive(sender, buffer, size);
    }
    std::int32_t SessionHost() override { return engine_.SessionHost(); }
    void Close() override { engine_.Close(); }
    void Terminate() override { engine_.Terminate(); }

private:
    SessionEngine& engine_;
};

}  // namespace altavex::testing
