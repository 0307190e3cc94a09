// The network session calls as the front end makes them: what the exported DP* functions of
// korsupport.h do, with spans in place of raw buffers. LibrarySessions makes the real calls; a
// test puts several sessions in one process behind it. Texts are Windows-1252 bytes. Calls may
// wait on the network: the lobby makes them on its network worker, never on the UI thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/records/network_records.h"

namespace altavex {

class SessionCalls {
public:
    virtual ~SessionCalls() = default;

    // Fills provider `index` and returns non-zero while there is one.
    virtual std::int32_t GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record) = 0;
    // Opens the provider with that identifier; non-zero on success.
    virtual std::int32_t Initialise(std::span<const std::uint8_t, kProviderIdSize> provider) = 0;
    // Fills consecutive SessionInfo records (as many as fit, at most 33) and returns their number.
    virtual std::int32_t ListSessions(std::span<std::uint8_t> records) = 0;
    // Creates a session hosted here; the mission name goes to the NetGameInfo's mission field.
    virtual std::int32_t CreateSession(std::string_view mission, std::string_view name,
                                       std::span<std::uint8_t, kNetGameInfoSize> info) = 0;
    // Joins the session of a record that ListSessions filled; non-zero on success.
    virtual std::int32_t JoinSession(std::span<const std::uint8_t, kSessionInfoSize> session,
                                     std::span<const std::uint8_t, 64> name) = 0;
    // Creates this player in the current session and stores its identifier in the NetGameInfo.
    virtual std::int32_t CreatePlayer(std::string_view name, std::span<std::uint8_t, kNetGameInfoSize> info) = 0;
    // Fills consecutive PlayerInfo records (as many as fit, at most 128) and returns their number.
    virtual std::int32_t GetPlayers(std::span<std::uint8_t> records) = 0;
    virtual std::int32_t SetSessionLong(std::int32_t index, std::int32_t value) = 0;
    // Sends one message of 1 to 263 bytes to every other player.
    virtual std::int32_t Send(std::span<const std::uint8_t> message) = 0;
    // Takes the oldest waiting message: 0 with the buffer, size and sender filled; non-zero when
    // none waits. `size` holds the capacity on entry.
    virtual std::int32_t Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) = 0;
    // The identifier of the session's host player; 0 outside a session or before it is known.
    virtual std::int32_t SessionHost() = 0;
    // Host only, before Close: waits at most `waitMs` until every member has acknowledged what
    // was sent to it; the identifiers of those that did not.
    virtual std::vector<std::int32_t> AwaitDelivery(std::int32_t waitMs) { (void)waitMs; return {}; }
    virtual void Close() = 0;
    virtual void Terminate() = 0;

    // Keeps an address the player typed as the first favourite server; 0 when refused or not
    // written (LastProblem says which).
    virtual std::int32_t AddFavourite(std::string_view address) { (void)address; return 0; }
    // Why the last listing found nothing, or the last AddFavourite failed: a KORSUPPORT_PROBLEM_*
    // value of support/korsupport.h, 0 for none.
    virtual std::int32_t LastProblem() { return 0; }
    // While the home router forwards this host's ports, the address players outside type
    // ("a.b.c.d:port"); empty otherwise.
    virtual std::string PublicAddress() { return {}; }
    // While hosting, what the player should know about the home router: a KORSUPPORT_ROUTER_*
    // value of support/korsupport.h.
    virtual std::int32_t RouterNotice() { return 0; }
    // Gives up a JoinSession waiting on another thread; never waits itself, so any thread may
    // call it.
    virtual void CancelWait() {}
    // The host removes a member and refuses its address and its seat for the session's
    // lifetime; 1 when it was a member of the hosted session.
    virtual std::int32_t BanPlayer(std::int32_t id) { (void)id; return 0; }
};

}  // namespace altavex
