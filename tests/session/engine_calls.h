// Session calls that pass every call on to another object with the same calls: a session engine
// of this process (EngineCalls), so that a test runs several lobbies in one process, each on an
// engine of its own, or other session calls that a test double watches (RecordingCalls).
#pragma once

#include <chrono>
#include <type_traits>

#include "net/session_calls.h"
#include "support/net/session_engine.h"

namespace altavex::testing {

// Implements each SessionCalls call by passing its arguments unchanged to the same-named member of
// target_ and returning that member's result. Any object with those members can therefore stand
// behind the SessionCalls interface, and the forwarder adds no checks or state of its own.
template <class Target>
class ForwardingCalls : public SessionCalls {
public:
    // Keeps only a reference, so the target must outlive this object, and several forwarders may
    // share one target.
    explicit ForwardingCalls(Target& target) : target_(target) {}

    std::int32_t GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record) override {
        return target_.GetProvider(index, record);
    }
    std::int32_t Initialise(std::span<const std::uint8_t, kProviderIdSize> provider) override {
        return target_.Initialise(provider);
    }
    std::int32_t ListSessions(std::span<std::uint8_t> records) override { return target_.ListSessions(records); }
    std::int32_t CreateSession(std::string_view mission, std::string_view name,
                               std::span<std::uint8_t, kNetGameInfoSize> info) override {
        return target_.CreateSession(mission, name, info);
    }
    std::int32_t JoinSession(std::span<const std::uint8_t, kSessionInfoSize> session,
                             std::span<const std::uint8_t, 64> name) override {
        return target_.JoinSession(session, name);
    }
    std::int32_t CreatePlayer(std::string_view name, std::span<std::uint8_t, kNetGameInfoSize> info) override {
        return target_.CreatePlayer(name, info);
    }
    std::int32_t GetPlayers(std::span<std::uint8_t> records) override { return target_.GetPlayers(records); }
    std::int32_t SetSessionLong(std::int32_t index, std::int32_t value) override {
        return target_.SetSessionLong(index, value);
    }
    std::int32_t Send(std::span<const std::uint8_t> message) override { return target_.Send(message); }
    std::int32_t Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) override {
        return target_.Receive(sender, buffer, size);
    }
    std::int32_t SessionHost() override { return target_.SessionHost(); }
    // SessionEngine's AwaitDelivery takes a std::chrono::milliseconds, so the integer wait is
    // wrapped for it. Any other target is handed the plain integer, and the branch not taken is
    // discarded at compile time, so each target only needs the overload it has.
    std::vector<std::int32_t> AwaitDelivery(std::int32_t waitMs) override {
        if constexpr (std::is_same_v<Target, SessionEngine>)
            return target_.AwaitDelivery(std::chrono::milliseconds(waitMs));
        else
            return target_.AwaitDelivery(waitMs);
    }
    void Close() override { target_.Close(); }
    void Terminate() override { target_.Terminate(); }
    void CancelWait() override { target_.CancelWait(); }
    std::int32_t BanPlayer(std::int32_t id) override { return target_.BanPlayer(id); }

protected:
    // Protected so that derived classes can use the same target directly.
    Target& target_;
};

using EngineCalls = ForwardingCalls<SessionEngine>;

}  // namespace altavex::testing
