/*
 * Converts between Windows-1252 bytes and UTF-8 text. Reading maps each byte to one character,
 * through the table for 0x80 to 0x9F and as its own value elsewhere, then encodes that as UTF-8.
 * Writing decodes UTF-8 one character at a time and maps each back to a byte, giving '?' for a
 * broken sequence or a character that has no byte.
 */
#include "base/text_encoding.h"

#include <array>
#include <cstdint>

namespace altavex {
namespace {

// The characters of bytes 0x80 to 0x9F; the undefined ones map to the control character of
// the same number.
constexpr std::array<char32_t, 32> kHighControlRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes at most are written: the only caller passes table entries or byte values, all below
// 0x10000.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// ASCII and 0xA0 to 0xFF are their own byte; anything else is searched in the table, so 0x20AC at
// index 0 gives byte 0x80.
char ToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighControlRow.size(); ++i) {
        if (kHighControlRow[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

// Decodes one character at pos and moves pos past it; returns false, moving one byte on, for a
// byte that does not start a well-formed sequence.
bool DecodeUtf8(std::string_view text, std::size_t& pos, char32_t& c) {
    // The lead byte gives the length and the first payload bits; the minimum rejects overlong
    // forms, so C0 80 decodes to 0, below 0x80, and fails.
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        c = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return false;
    }
    // Each failure moves on by one byte, so every byte of a broken sequence becomes its own '?'
    // and the caller's loop always advances.
    if (pos + length > text.size()) {
        ++pos;
        return false;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are no characters, so they fail as well.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += length;
    return true;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        if (b >= 0x80 && b < 0xA0) {
            AppendUtf8(out, kHighControlRow[b - 0x80]);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = 0;
        out += DecodeUtf8(utf8, pos, c) ? ToCp1252(c) : '?';
    }
    return out;
}

}  // namespace altavex
