#include "support/net/directory_listing.h"

#include <array>
#include <charconv>
#include <vector>
#include <cstdio>

namespace altavex {
namespace {

void AppendJsonText(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) length = 2, code = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0) length = 3, code = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0) length = 4, code = b0 & 0x07;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    constexpr std::array<std::uint32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// One flat JSON object, read left to right; every read checks the end of the text first.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool Eat(char c) {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        SkipBlanks();
        return at_ == text_.size();
    }
    char Peek() {
        SkipBlanks();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    bool Word(std::string_view word) {
        SkipBlanks();
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<std::string> Text() {
        if (!Eat('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c == '\\') {
                if (!Escape(out)) return std::nullopt;
            } else {
                const std::size_t length = Utf8SequenceLength(text_.substr(at_));
                if (length == 0) return std::nullopt;
                out.append(text_.substr(at_, length));
                at_ += length;
            }
            if (out.size() > kMaxListingText) return std::nullopt;
        }
        return std::nullopt;
    }

    // A whole number of at most 9 digits, without a fraction or an exponent.
    std::optional<long long> Integer() {
        SkipBlanks();
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        const std::size_t digits = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        const std::size_t count = at_ - digits;
        if (count == 0 || count > 9 || (count > 1 && text_[digits] == '0')) return std::nullopt;
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return std::nullopt;
        long long value = 0;
        std::from_chars(text_.data() + start, text_.data() + at_, value);
        return value;
    }

private:
    std::optional<std::uint32_t> Hex4() {
        if (text_.size() - at_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }

    bool Escape(std::string& out) {
        ++at_;  // the backslash
        if (at_ >= text_.size()) return false;
        const char c = text_[at_++];
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        auto code = Hex4();
        if (!code || (*code >= 0xDC00 && *code <= 0xDFFF)) return false;
        if (*code >= 0xD800 && *code <= 0xDBFF) {
            if (text_.substr(at_, 2) != "\\u") return false;
            at_ += 2;
            const auto low = Hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
            code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        }
        AppendUtf8(out, *code);
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::string EncodeListing(const DirectoryListing& listing) {
    std::string out = "{\"version\":" + std::to_string(listing.version) + ",\"name\":";
    AppendJsonText(out, listing.name);
    out += ",\"mission\":";
    AppendJsonText(out, listing.mission);
    out += ",\"address\":";
    AppendJsonText(out, listing.address);
    out += ",\"players\":" + std::to_string(listing.players) + ",\"max\":" + std::to_string(listing.max) +
           ",\"open\":" + (listing.open ? "true" : "false") + "}";
    return out;
}

DecodedListing DecodeListing(std::string_view payload) {
    if (payload.size() > kMaxListingBytes) return {std::nullopt, ListingProblem::TooLong};
    const DecodedListing malformed{std::nullopt, ListingProblem::Malformed};
    JsonReader reader(payload);
    DirectoryListing listing;
    enum Field : unsigned { Version = 1, Name = 2, Mission = 4, Address = 8, Players = 16, Max = 32, Open = 64 };
    unsigned seen = 0;
    std::vector<std::string> otherKeys;
    if (!reader.Eat('{')) return malformed;
    bool first = true;
    while (!reader.Eat('}')) {
        if (!first && !reader.Eat(',')) return malformed;
        first = false;
        const auto key = reader.Text();
        if (!key || !reader.Eat(':')) return malformed;
        auto field = [&](Field f) {
            const bool fresh = (seen & f) == 0;
            seen |= f;
            return fresh;
        };
        if (*key == "name" || *key == "mission" || *key == "address") {
            const Field f = *key == "name" ? Name : *key == "mission" ? Mission : Address;
            auto text = reader.Text();
            if (!text || !field(f)) return malformed;
            (f == Name ? listing.name : f == Mission ? listing.mission : listing.address) = std::move(*text);
        } else if (*key == "version" || *key == "players" || *key == "max") {
            const Field f = *key == "version" ? Version : *key == "players" ? Players : Max;
            const auto number = reader.Integer();
            if (!number || !field(f)) return malformed;
            if (f == Version) {
                listing.version = static_cast<int>(*number);
            } else {
                if (*number < 0 || *number > kMaxListingPlayers) return malformed;
                (f == Players ? listing.players : listing.max) = static_cast<int>(*number);
            }
        } else if (*key == "open") {
            if (!field(Open)) return malformed;
            if (reader.Word("true")) listing.open = true;
            else if (reader.Word("false")) listing.open = false;
            else return malformed;
        } else {
            // A key of a later revision of this version: any flat value, skipped.
            for (const std::string& other : otherKeys)
                if (other == *key) return malformed;
            if (otherKeys.size() >= 16) return malformed;
            otherKeys.push_back(*key);
            const char next = reader.Peek();
            const bool skipped = next == '"' ? reader.Text().has_value()
                                 : next == 't' ? reader.Word("true")
                                 : next == 'f' ? reader.Word("false")
                                 : next == 'n' ? reader.Word("null")
                                               : reader.Integer().has_value();
            if (!skipped) return malformed;
        }
    }
    if (!reader.AtEnd()) return malformed;
    if ((seen & Version) != 0 && listing.version != kListingVersion) return {std::nullopt, ListingProblem::UnknownVersion};
    if (seen != (Version | Name | Mission | Address | Players | Max | Open)) return malformed;
    if (!ParseEndpoint(listing.address)) return malformed;
    return {std::move(listing), ListingProblem::None};
}

std::optional<Endpoint> ParseEndpoint(std::string_view text) {
    std::uint32_t address = 0;
    std::size_t at = 0;
    auto number = [&](std::uint32_t maximum) -> std::optional<std::uint32_t> {
        const std::size_t start = at;
        while (at < text.size() && at - start < 6 && text[at] >= '0' && text[at] <= '9') ++at;
        const std::size_t digits = at - start;
        if (digits == 0 || digits > 5 || (digits > 1 && text[start] == '0')) return std::nullopt;
        std::uint32_t value = 0;
        std::from_chars(text.data() + start, text.data() + at, value);
        if (value > maximum) return std::nullopt;
        return value;
    };
    for (int part = 0; part < 4; ++part) {
        const auto octet = number(255);
        if (!octet) return std::nullopt;
        address = (address << 8) | *octet;
        const char separator = part < 3 ? '.' : ':';
        if (at >= text.size() || text[at] != separator) return std::nullopt;
        ++at;
    }
    const auto port = number(65535);
    if (!port || *port == 0 || at != text.size()) return std::nullopt;
    const std::uint32_t top = address >> 24;
    if (top == 0 || (top >= 224 && top <= 239) || address == 0xFFFFFFFFu) return std::nullopt;
    return Endpoint{address, static_cast<std::uint16_t>(*port)};
}

std::string EndpointText(Endpoint endpoint) {
    return std::to_string(endpoint.address >> 24) + "." + std::to_string((endpoint.address >> 16) & 0xFF) + "." +
           std::to_string((endpoint.address >> 8) & 0xFF) + "." + std::to_string(endpoint.address & 0xFF) + ":" +
           std::to_string(endpoint.port);
}

}  // namespace altavex
