/*
 * Writes and reads little-endian 32-bit integers and fixed-width text fields in spans of record
 * bytes. Integers pass through uint32_t so negative values keep their bit pattern; text is cut to
 * the field, the rest filled by the chosen form.
 */
#include "support/records/byte_codec.h"

#include <algorithm>
#include <cassert>

namespace altavex {

void PutInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
    assert(offset + 4 <= bytes.size());
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    assert(offset + 4 <= bytes.size());
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// For an 8-byte field and "abc": WithTerminator gives abc, a zero, then four blanks; BlankPadded
// gives abc and five blanks.
void PutText(std::span<std::uint8_t> field, std::string_view text, TextForm form) {
    const std::size_t length = std::min(text.size(), field.size());
    std::copy_n(text.begin(), length, field.begin());
    auto rest = field.subspan(length);
    if (rest.empty()) return;
    switch (form) {
        case TextForm::WithTerminator:
            rest[0] = 0;
            std::fill(rest.begin() + 1, rest.end(), std::uint8_t{' '});
            break;
        case TextForm::BlankPadded:
            std::fill(rest.begin(), rest.end(), std::uint8_t{' '});
            break;
        case TextForm::ZeroPadded:
            std::fill(rest.begin(), rest.end(), std::uint8_t{0});
            break;
    }
}

// Blanks padding a BlankPadded field come back as part of the text.
std::string GetText(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

}  // namespace altavex
