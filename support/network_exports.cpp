// The network session calls: one SessionEngine for the process, on the settings of support.ini,
// which are read again whenever providers are listed or one is opened.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

#include "support/core/installation.h"
#include "support/korsupport.h"
#include "support/net/favourites.h"
#include "support/net/session_engine.h"
#include "support/records/byte_codec.h"

// DPGetLastListProblem hands the engine's ListProblem out as a plain int32_t, so the C header's
// refused constant must keep the same number as the enum value.
static_assert(static_cast<int32_t>(altavex::ListProblem::Refused) == KORSUPPORT_PROBLEM_REFUSED);

namespace {

std::mutex engineMutex;
std::unique_ptr<altavex::SessionEngine> engine;

// The lock makes first-use creation happen once when two threads call at the same time; no call in
// this file resets the engine, so the returned reference keeps pointing at the same engine.
altavex::SessionEngine& Engine() {
    std::lock_guard lock(engineMutex);
    if (!engine) engine = std::make_unique<altavex::SessionEngine>();
    return *engine;
}

// Each call reads support.ini afresh and hands the whole result to Configure, so an edit made in
// between, such as a favourite added by DPAddFavourite, reaches the engine.
void ReadSettings() {
    Engine().Configure(altavex::ReadNetworkSettings(altavex::SupportIniFile()));
}

// Copies text into a caller's buffer of `size` bytes, cut to fit, always terminated.
void CopyOut(std::string_view text, char* buffer, int32_t size) {
    if (buffer == nullptr || size <= 0) return;
    // Subtracting one keeps a byte for the terminator: size 4 with "abcdef" writes "abc" and a
    // zero.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

// A zero-terminated text of at most `limit` bytes.
std::string_view CText(const char* text, std::size_t limit) {
    // strnlen never looks past `limit` bytes, so text with no terminator in that range is cut to
    // `limit` bytes rather than read further.
    return std::string_view(text, strnlen(text, limit));
}

}  // namespace

extern "C" {

int32_t DPGetProviderList(int32_t index, unsigned char* providerInfo) {
    if (providerInfo == nullptr) return 0;
    ReadSettings();
    return Engine().GetProvider(
        index, std::span<uint8_t, altavex::kProviderInfoSize>(providerInfo, altavex::kProviderInfoSize));
}

int32_t DPInitialise(const unsigned char* providerId, int32_t /*flags*/) {
    if (providerId == nullptr) return 0;
    ReadSettings();
    return Engine().Initialise(
        std::span<const uint8_t, altavex::kProviderIdSize>(providerId, altavex::kProviderIdSize));
}

// The buffer is taken as kSessionListCapacity entries of kSessionInfoSize bytes; unlike listing
// providers, this call does not read the settings again.
int32_t GetSessionListEx(unsigned char* sessionList, int32_t /*flags*/) {
    if (sessionList == nullptr) return 0;
    return Engine().ListSessions(
        std::span<uint8_t>(sessionList, altavex::kSessionListCapacity * altavex::kSessionInfoSize));
}

// At most 64 bytes of mission and name are taken, the width of the session name and mission file
// name in a discovery answer.
int32_t CreateSession(const char* mission, const char* name, unsigned char* netGameInfo) {
    if (mission == nullptr || name == nullptr || netGameInfo == nullptr) return 0;
    return Engine().CreateSession(
        CText(mission, 64), CText(name, 64),
        std::span<uint8_t, altavex::kNetGameInfoSize>(netGameInfo, altavex::kNetGameInfoSize));
}

// The session name is handed on as a fixed 64-byte block, not as terminated text.
int32_t JoinSession(const unsigned char* sessionInfo, const unsigned char* sessionName) {
    if (sessionInfo == nullptr || sessionName == nullptr) return 0;
    return Engine().JoinSession(
        std::span<const uint8_t, altavex::kSessionInfoSize>(sessionInfo, altavex::kSessionInfoSize),
        std::span<const uint8_t, 64>(sessionName, 64));
}

// The player name is cut at 36 bytes, the fixed name width a create player packet carries.
int32_t CreatePlayer(const char* name, unsigned char* netGameInfo) {
    if (name == nullptr || netGameInfo == nullptr) return 0;
    return Engine().CreatePlayer(CText(name, 36),
                                 std::span<uint8_t, altavex::kNetGameInfoSize>(netGameInfo, altavex::kNetGameInfoSize));
}

int32_t GetPlayerList(unsigned char* playerList) {
    if (playerList == nullptr) return 0;
    return Engine().GetPlayers(std::span<uint8_t>(playerList, altavex::kPlayerListCapacity * altavex::kPlayerInfoSize));
}

int32_t SetSessionLong(int32_t index, int32_t value) {
    return Engine().SetSessionLong(index, value);
}

int32_t DPSend(const unsigned char* message, int32_t count) {
    if (message == nullptr || count <= 0) return 0;
    return Engine().Send(std::span<const uint8_t>(message, static_cast<std::size_t>(count)));
}

// Bad arguments return 1 here, where the other calls return 0 for them.
int32_t DPReceive(int32_t* sender, unsigned char* buffer, int32_t* size) {
    if (sender == nullptr || buffer == nullptr || size == nullptr || *size <= 0) return 1;
    return Engine().Receive(*sender, std::span<uint8_t>(buffer, static_cast<std::size_t>(*size)), *size);
}

int32_t DPGetSessionHost(void) {
    return Engine().SessionHost();
}

int32_t DPBanPlayer(int32_t id) {
    return Engine().BanPlayer(id);
}

// The wait is clamped to 0..60000 ms, so -5 waits 0 and 90000 waits 60000. A negative capacity
// copies nothing, and the count returned covers all late identifiers: 5 late with capacity 3
// copies 3 and returns 5, telling the caller some were left out.
int32_t DPAwaitDelivery(int32_t waitMs, int32_t* missed, int32_t capacity) {
    const auto limit = std::chrono::milliseconds(std::clamp<int32_t>(waitMs, 0, 60000));
    const std::vector<std::int32_t> late = Engine().AwaitDelivery(limit);
    if (missed != nullptr)
        std::copy_n(late.begin(), std::min<std::size_t>(late.size(), static_cast<std::size_t>(std::max(capacity, 0))),
                    missed);
    return static_cast<int32_t>(late.size());
}

int32_t DPClose(void) {
    Engine().Close();
    return 1;
}

int32_t DPTerm(void) {
    Engine().Terminate();
    return 1;
}

int32_t DPCancelWait(void) {
    Engine().CancelWait();
    return 1;
}

int32_t DPAddFavourite(const char* address) {
    using altavex::FavouriteProblem;
    using altavex::ListProblem;
    if (address == nullptr) return 0;
    // One byte past the longest address taken, so that a longer text is refused, not cut.
    const std::string_view text = CText(address, altavex::kMaxServerAddress + 1);
    const auto settings = altavex::ReadNetworkSettings(altavex::SupportIniFile());
    const auto result = altavex::AddFavourite(altavex::SupportIniFile(), text, settings.discoveryPort);
    // A bad address keeps its own problem; every other failure is reported as not written, with
    // AddFavourite's text kept for DPGetLastListProblem.
    if (result.problem != FavouriteProblem::None) {
        Engine().SetLastProblem(
            result.problem == FavouriteProblem::BadAddress ? ListProblem::BadAddress : ListProblem::NotWritten,
            result.text);
        return 0;
    }
    // Only after a successful write is the engine configured again, from the file AddFavourite has
    // just changed.
    ReadSettings();
    return 1;
}

int32_t DPGetLastListProblem(char* text, int32_t size) {
    std::string why;
    const auto problem = Engine().LastProblem(why);
    CopyOut(why, text, size);
    return static_cast<int32_t>(problem);
}

int32_t DPGetPublicAddress(char* address, int32_t size) {
    const auto endpoint = Engine().PublicAddress();
    const std::string text = endpoint ? endpoint->Text() : std::string();
    // A text that does not fit is not handed out cut: a wrong address is worse than none.
    if (!endpoint || size <= 0 || text.size() >= static_cast<std::size_t>(size)) {
        // The buffer is set to empty text on each failure, so it never keeps an earlier address.
        CopyOut("", address, size);
        return 0;
    }
    CopyOut(text, address, size);
    return 1;
}

int32_t DPGetRouterNotice(void) {
    // A None notice leaves the switch and reports the router as fine.
    switch (Engine().HostRouterNotice()) {
        case altavex::RouterNotice::None:
            break;
        case altavex::RouterNotice::BehindAnotherRouter:
            return KORSUPPORT_ROUTER_BEHIND_ANOTHER;
        case altavex::RouterNotice::ForwardingLost:
            return KORSUPPORT_ROUTER_FORWARDING_LOST;
    }
    return KORSUPPORT_ROUTER_FINE;
}

// Writes little-endian, so 1 becomes 01 00 00 00; a null pointer is ignored here, and BytesToLong
// gives 0 for one.
void LongToBytes(unsigned char* bytes, int32_t value) {
    if (bytes != nullptr) altavex::PutInt32(std::span<uint8_t>(bytes, 4), 0, value);
}

int32_t BytesToLong(const unsigned char* bytes) {
    return bytes != nullptr ? altavex::GetInt32(std::span<const uint8_t>(bytes, 4), 0) : 0;
}

}  // extern "C"
