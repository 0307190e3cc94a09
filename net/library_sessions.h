// The session calls of the shared support library, as the front end makes them.
#pragma once

#include "net/session_calls.h"

namespace altavex {

// Each override hands its arguments to one support-library function. The class is final, so calls
// made through SessionCalls end here. The fixed span extents make the record sizes part of each
// signature.
class LibrarySessions final : public SessionCalls {
public:
    std::int32_t GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record) override;
    std::int32_t Initialise(std::span<const std::uint8_t, kProviderIdSize> provider) override;
    std::int32_t ListSessions(std::span<std::uint8_t> records) override;
    std::int32_t CreateSession(std::string_view mission, std::string_view name,
                               std::span<std::uint8_t, kNetGameInfoSize> info) override;
    std::int32_t JoinSession(std::span<const std::uint8_t, kSessionInfoSize> session,
                             std::span<const std::uint8_t, 64> name) override;
    std::int32_t CreatePlayer(std::string_view name, std::span<std::uint8_t, kNetGameInfoSize> info) override;
    std::int32_t GetPlayers(std::span<std::uint8_t> records) override;
    std::int32_t SetSessionLong(std::int32_t index, std::int32_t value) override;
    std::int32_t Send(std::span<const std::uint8_t> message) override;
    // `size` is in and out, and is first limited to the buffer's length.
    std::int32_t Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) override;
    std::int32_t SessionHost() override;
    // Returns at most kPlayerListCapacity identifiers.
    std::vector<std::int32_t> AwaitDelivery(std::int32_t waitMs) override;
    void Close() override;
    void Terminate() override;
    std::int32_t AddFavourite(std::string_view address) override;
    std::int32_t LastProblem() override;
    std::string PublicAddress() override;
    std::int32_t RouterNotice() override;
    // May be called from the user-interface thread to give up a join that is waiting; unlike most
    // calls here, it makes no thread check.
    void CancelWait() override;
    std::int32_t BanPlayer(std::int32_t id) override;
};

}  // namespace altavex
