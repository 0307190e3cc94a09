/*
 * Implements SessionCalls by handing each call straight to one support-library function, turning
 * spans into raw pointers and string_views into zero-terminated copies. Most calls first assert
 * that they are not running on the event loop's thread, since they may wait on the network. The
 * calls that fill a caller's buffer with a list first check that the span can hold the library's
 * full capacity of records, and return 0 without calling the library when it cannot. Results are
 * passed back unchanged, except for AwaitDelivery and PublicAddress, which turn the library's
 * output into a vector and a string.
 */
#include "net/library_sessions.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "platform/event_loop.h"
#include "support/korsupport.h"

namespace altavex {

// The library's calls take whole records; the spans are checked to hold them. Any of them may
// wait on the network, so none is made on a user-interface thread.
namespace {

// Only an assert, so a build with NDEBUG checks nothing here and the call goes ahead on any
// thread.
void CheckOffLoopThread() {
    assert(!EventLoop::OnLoopThread() && "a session call on the user-interface thread");
}

}  // namespace

// The one call that never waits: it reads the installation's settings.
std::int32_t LibrarySessions::GetProvider(std::int32_t index, std::span<std::uint8_t, kProviderInfoSize> record) {
    // The span's fixed extent guarantees at compile time that the record has kProviderInfoSize
    // bytes before its pointer is handed over.
    return DPGetProviderList(index, record.data());
}

std::int32_t LibrarySessions::Initialise(std::span<const std::uint8_t, kProviderIdSize> provider) {
    CheckOffLoopThread();
    return DPInitialise(provider.data(), 0);
}

std::int32_t LibrarySessions::ListSessions(std::span<std::uint8_t> records) {
    CheckOffLoopThread();
    // A span smaller than kSessionListCapacity records is refused with 0, so the library is only
    // ever given a buffer sized for the whole list.
    if (records.size() < kSessionListCapacity * kSessionInfoSize) return 0;
    return GetSessionListEx(records.data(), 1);
}

std::int32_t LibrarySessions::CreateSession(std::string_view mission, std::string_view name,
                                            std::span<std::uint8_t, kNetGameInfoSize> info) {
    // The std::string temporaries give the library zero-terminated text, which a string_view need
    // not be; they live until the end of the full expression, so the pointers stay valid for the
    // whole call.
    return ::CreateSession(std::string(mission).c_str(), std::string(name).c_str(), info.data());
}

std::int32_t LibrarySessions::JoinSession(std::span<const std::uint8_t, kSessionInfoSize> session,
                                          std::span<const std::uint8_t, 64> name) {
    return ::JoinSession(session.data(), name.data());
}

std::int32_t LibrarySessions::CreatePlayer(std::string_view name, std::span<std::uint8_t, kNetGameInfoSize> info) {
    CheckOffLoopThread();
    return ::CreatePlayer(std::string(name).c_str(), info.data());
}

std::int32_t LibrarySessions::GetPlayers(std::span<std::uint8_t> records) {
    CheckOffLoopThread();
    if (records.size() < kPlayerListCapacity * kPlayerInfoSize) return 0;
    // As with ListSessions: a span shorter than kPlayerListCapacity records gets 0 without a
    // library call.
    return GetPlayerList(records.data());
}

std::int32_t LibrarySessions::SetSessionLong(std::int32_t index, std::int32_t value) {
    CheckOffLoopThread();
    return ::SetSessionLong(index, value);
}

std::int32_t LibrarySessions::Send(std::span<const std::uint8_t> message) {
    CheckOffLoopThread();
    return DPSend(message.data(), static_cast<std::int32_t>(message.size()));
}

std::int32_t LibrarySessions::Receive(std::int32_t& sender, std::span<std::uint8_t> buffer, std::int32_t& size) {
    CheckOffLoopThread();
    // `size` is in and out: a negative size, or one larger than the span, is replaced by the
    // span's length before the call, e.g. 5000 with a 4096-byte buffer becomes 4096.
    if (size < 0 || static_cast<std::size_t>(size) > buffer.size()) size = static_cast<std::int32_t>(buffer.size());
    return DPReceive(&sender, buffer.data(), &size);
}

std::int32_t LibrarySessions::SessionHost() {
    CheckOffLoopThread();
    return DPGetSessionHost();
}

std::vector<std::int32_t> LibrarySessions::AwaitDelivery(std::int32_t waitMs) {
    CheckOffLoopThread();
    // Room for kPlayerListCapacity identifiers, passed to the library together with that capacity.
    std::vector<std::int32_t> missed(kPlayerListCapacity);
    const std::int32_t count = DPAwaitDelivery(waitMs, missed.data(), static_cast<std::int32_t>(missed.size()));
    // The count is clamped to 0 through the capacity before shrinking: -1 gives an empty vector, 3
    // keeps the first three identifiers.
    missed.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), missed.size()));
    return missed;
}

void LibrarySessions::Close() {
    CheckOffLoopThread();
    DPClose();
}

void LibrarySessions::Terminate() {
    CheckOffLoopThread();
    DPTerm();
}

std::int32_t LibrarySessions::AddFavourite(std::string_view address) {
    CheckOffLoopThread();
    return DPAddFavourite(std::string(address).c_str());
}

std::int32_t LibrarySessions::LastProblem() {
    CheckOffLoopThread();
    std::array<char, 256> text{};
    // Only the returned code is passed on; the text buffer only gives the library room to write.
    return DPGetLastListProblem(text.data(), static_cast<std::int32_t>(text.size()));
}

// Never waits: the user-interface thread gives a join up with it.
void LibrarySessions::CancelWait() {
    DPCancelWait();
}

std::int32_t LibrarySessions::BanPlayer(std::int32_t id) {
    CheckOffLoopThread();
    return DPBanPlayer(id);
}

std::string LibrarySessions::PublicAddress() {
    CheckOffLoopThread();
    std::array<char, 64> address{};
    // A result of 0 gives an empty string; otherwise the text up to its first zero byte is
    // returned.
    if (DPGetPublicAddress(address.data(), static_cast<std::int32_t>(address.size())) == 0) return {};
    return address.data();
}

std::int32_t LibrarySessions::RouterNotice() {
    CheckOffLoopThread();
    return DPGetRouterNotice();
}

}  // namespace altavex
