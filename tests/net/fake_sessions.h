// A session layer without a network: what the lobby sends is recorded, what it receives is
// queued by the test with the sender the host would have stamped on it.
#pragma once

#include <cstring>
#include <deque>
#include <vector>

#include "net/session_calls.h"
#include "support/records/byte_codec.h"

namespace altavex::testing {

// Each override either returns a field the test has set or records its arguments in a field the
// test reads back.
class FakeSessions final : public SessionCalls {
public:
    struct Incoming {
        std::int32_t sender;
        std::vector<std::uint8_t> bytes;
    };

    // Every message that Send accepted, in order; nothing is added while sendResult is 0.
    std::vector<std::vector<std::uint8_t>> sent;
    // Each Receive takes one message off the front.
    std::deque<Incoming> incoming;
    std::vector<std::vector<std::uint8_t>> sessions;  // SessionInfo records ListSessions gives
    std::int32_t listResult = -1;                     // -1: the number of records
    std::vector<std::vector<std::uint8_t>> players;   // PlayerInfo records
    std::int32_t host = 0;
    std::int32_t localId = 0;
    std::int32_t joinResult = 1;
    std::int32_t createResult = 1;
    std::int32_t problem = 0;          // what LastProblem says
    std::string publicAddress;         // what PublicAddress says
    std::int32_t routerNotice = 0;     // what RouterNotice says
    std::vector<std::string> favourites;  // the addresses kept, newest first
    int closes = 0;
    std::vector<std::int32_t> banned;  // the identifiers BanPlayer was given
    // Each SetSessionLong call, in order, as an index and value pair.
    std::vector<std::pair<std::int32_t, std::int32_t>> sessionLongs;
    std::int32_t sendResult = 1;
    std::vector<std::int32_t> undelivered;  // the members AwaitDelivery names
    std::int32_t deliveryWaitMs = -1;       // how long AwaitDelivery was asked to wait

    // When nothing has been sent, this returns a static empty vector, so a test can compare
    // against it without checking first; a reference into sent lasts only until sent next grows.
    const std::vector<std::uint8_t>& LastSent() const {
        static const std::vector<std::uint8_t> kNothing;
        return sent.empty() ? kNothing : sent.back();
    }

    // With one favourite, index 0 is the local network, index 1 is "Server " plus that address,
    // and index 2 returns 0. The name is cut to 63 bytes, and the provider id byte is index + 1.
    std::int32_t GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record) override {
        // The local network, then the favourite servers.
        if (index < 0 || static_cast<std::size_t>(index) > favourites.size()) return 0;
        const std::string name = index == 0 ? "Local network" : "Server " + favourites[static_cast<std::size_t>(index - 1)];
        std::memcpy(record.data(), name.data(), std::min<std::size_t>(name.size(), 63));
        record[kProviderId.offset] = static_cast<std::uint8_t>(index + 1);
        return 1;
    }
    std::int32_t Initialise(std::span<const std::uint8_t, kProviderIdSize>) override { return 1; }
    // The span must have room for every queued record at i × kSessionInfoSize; a listResult of 0
    // or more lets the reported count differ from the records copied.
    std::int32_t ListSessions(std::span<std::uint8_t> records) override {
        for (std::size_t i = 0; i < sessions.size(); ++i)
            std::copy(sessions[i].begin(), sessions[i].end(), records.begin() + i * kSessionInfoSize);
        return listResult >= 0 ? listResult : static_cast<std::int32_t>(sessions.size());
    }
    std::int32_t CreateSession(std::string_view, std::string_view, std::span<std::uint8_t, kNetGameInfoSize>) override {
        return createResult;
    }
    std::int32_t JoinSession(std::span<const std::uint8_t, kSessionInfoSize>,
                             std::span<const std::uint8_t, 64>) override {
        return joinResult;
    }
    // Writes localId into the game info, which is where the lobby reads its own identifier.
    std::int32_t CreatePlayer(std::string_view, std::span<std::uint8_t, kNetGameInfoSize> info) override {
        PutInt32(info, kNetGameLocalId.offset, localId);
        return 1;
    }
    std::int32_t GetPlayers(std::span<std::uint8_t> records) override {
        for (std::size_t i = 0; i < players.size(); ++i)
            std::copy(players[i].begin(), players[i].end(), records.begin() + i * kPlayerInfoSize);
        return static_cast<std::int32_t>(players.size());
    }
    std::int32_t SetSessionLong(std::int32_t index, std::int32_t value) override {
        sessionLongs.emplace_back(index, value);
        return 1;
    }
    std::int32_t Send(std::span<const std::uint8_t> message) override {
        if (sendResult == 0) return 0;
        sent.emplace_back(message.begin(), message.end());
        return 1;
    }
    // Returns 1 when the queue is empty and 0 when it hands out a message; the buffer must hold
    // the whole message.
    std::int32_t Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) override {
        if (incoming.empty()) return 1;
        const Incoming next = incoming.front();
        incoming.pop_front();
        std::copy(next.bytes.begin(), next.bytes.end(), buffer.begin());
        size = static_cast<std::int32_t>(next.bytes.size());
        sender = next.sender;
        return 0;
    }
    std::int32_t SessionHost() override { return host; }
    // An address containing a space is refused with problem 3 for LastProblem; an accepted one
    // goes to the front, so it becomes provider index 1.
    std::int32_t AddFavourite(std::string_view address) override {
        if (address.find(' ') != std::string_view::npos) {
            problem = 3;
            return 0;
        }
        favourites.insert(favourites.begin(), std::string(address));
        return 1;
    }
    std::int32_t LastProblem() override { return problem; }
    std::string PublicAddress() override { return publicAddress; }
    std::int32_t RouterNotice() override { return routerNotice; }
    std::int32_t BanPlayer(std::int32_t id) override {
        banned.push_back(id);
        return 1;
    }
    // Records the wait it was given and returns whichever members the test has named as
    // undelivered.
    std::vector<std::int32_t> AwaitDelivery(std::int32_t waitMs) override {
        deliveryWaitMs = waitMs;
        return undelivered;
    }
    // Only counted; Terminate does nothing.
    void Close() override { ++closes; }
    void Terminate() override {}
};

}  // namespace altavex::testing
