// Who may hold a listing on the directory broker. A host draws a secret of 128 random bits and
// sends it, as 32 hexadecimal digits, as its MQTT password; its client id is "avx" and the first
// 16 hexadecimal digits of SHA-256 of that password. The broker's plugin (broker_plugin/) lets a
// client with an id of that shape in only when its password hashes to it, so knowing a topic
// (every reader does) gives no way to take the host's id, its connection or its listing.
//
// Header only: the broker's plugin includes it too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace altavex {

inline constexpr std::string_view kListingIdPrefix = "avx";
inline constexpr std::size_t kListingIdDigits = 16;
inline constexpr std::size_t kListingIdLength = kListingIdPrefix.size() + kListingIdDigits;
inline constexpr std::size_t kListingSecretBytes = 16;
inline constexpr std::string_view kListingsTopicPrefix = "altavex/v1/sessions/";

using Sha256Digest = std::array<std::uint8_t, 32>;

inline std::string HexDigits(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

// "avx" and 16 lowercase hexadecimal digits, nothing else.
inline bool IsListingClientId(std::string_view id) {
    if (id.size() != kListingIdLength || !id.starts_with(kListingIdPrefix)) return false;
    for (const char c : id.substr(kListingIdPrefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The topic of a listing, altavex/v1/sessions/<listing client id>; anything else is no listing.
inline bool IsListingTopic(std::string_view topic) {
    return topic.starts_with(kListingsTopicPrefix) && IsListingClientId(topic.substr(kListingsTopicPrefix.size()));
}

// The client id that SHA-256 of a host's password gives.
inline std::string ListingClientIdOf(const Sha256Digest& passwordDigest) {
    return std::string(kListingIdPrefix) + HexDigits(passwordDigest.data(), kListingIdDigits / 2);
}

}  // namespace altavex
