/*
 * Writes and strictly reads the JSON listing a host publishes, and parses and prints the numeric
 * IPv4 endpoint inside it. DecodeListing refuses an oversized payload unparsed, then parses it
 * once with a callback that watches for nesting and repeated keys. It checks the version and any
 * extra keys, then takes each known field through Text and Number. The address must also pass
 * ParseEndpoint, so a decoded listing always carries an endpoint that parses. EndpointText prints
 * the same form ParseEndpoint reads.
 */
#include "support/net/directory_listing.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/net/ipv4_ranges.h"

namespace altavex {
namespace {

using Json = nlohmann::json;

// Keys beyond the known ones that a later revision of this version may add.
constexpr std::size_t kMaxOtherKeys = 16;

// The text of `key` when it is a string of at most kMaxListingText bytes.
std::optional<std::string> Text(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    const auto& text = found->get_ref<const std::string&>();
    // A text that is too long is treated as absent, so the caller refuses the listing as if the
    // field were missing.
    if (text.size() > kMaxListingText) return std::nullopt;
    return text;
}

// The whole number of `key` when it lies within [least, most].
std::optional<int> Number(const Json& object, const char* key, long long least, long long most) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    // An unsigned value above a billion is mapped past `most` before any conversion, because
    // get<long long> of a value above the signed maximum would come out negative:
    // 18446744073709551615 would otherwise read as -1.
    const long long value = found->is_number_unsigned() && found->get<unsigned long long>() > 1000000000ull
                                ? most + 1
                                : found->get<long long>();
    if (value < least || value > most) return std::nullopt;
    // The cast is exact as long as `most` fits an int; the callers here pass kMaxListingPlayers.
    return static_cast<int>(value);
}

}  // namespace

std::string EncodeListing(const DirectoryListing& listing) {
    // ordered_json keeps insertion order, so the keys go out in the order shown in the header.
    nlohmann::ordered_json object;
    object["version"] = listing.version;
    object["name"] = listing.name;
    object["mission"] = listing.mission;
    object["address"] = listing.address;
    object["players"] = listing.players;
    object["max"] = listing.max;
    object["open"] = listing.open;
    // A text that is not UTF-8 goes out with U+FFFD in place of its bad bytes.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

DecodedListing DecodeListing(std::string_view payload) {
    // Checked before parsing, so an oversized payload is refused without being read.
    if (payload.size() > kMaxListingBytes) return {std::nullopt, ListingProblem::TooLong};
    const DecodedListing malformed{std::nullopt, ListingProblem::Malformed};
    // The library keeps the last of a key given twice and takes any nesting: both are seen, and
    // refused, as the parse goes.
    std::set<std::string> keys;
    bool flat = true;
    bool unique = true;
    const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Top-level keys arrive at depth 1, and insert reports false for a key seen before; once
        // false, `unique` stays false.
        if (event == Json::parse_event_t::key && depth == 1) unique = keys.insert(parsed.get<std::string>()).second && unique;
        // The outer object starts at depth 0, so a start at any greater depth is a nested object
        // or array.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) && depth > 0)
            flat = false;
        // Returning true keeps every value: the callback only observes the parse.
        return true;
    };
    // With exceptions off, bad JSON, including strings that are not valid UTF-8, gives a discarded
    // value instead of a throw.
    const Json object = Json::parse(payload.begin(), payload.end(), watch, /*allow_exceptions=*/false);
    if (object.is_discarded() || !object.is_object() || !flat || !unique) return malformed;

    const auto version = object.find("version");
    // A version that is present but not the integer kListingVersion is refused: 2 gives
    // UnknownVersion, while "1" or 1.0 gives Malformed. A missing version is refused as Malformed
    // further down.
    if (version != object.end() && !(version->is_number_integer() && version->get<long long>() == kListingVersion))
        return {std::nullopt, version->is_number_integer() ? ListingProblem::UnknownVersion : ListingProblem::Malformed};
    std::size_t others = 0;
    for (const auto& [key, value] : object.items()) {
        if (key == "version" || key == "name" || key == "mission" || key == "address" || key == "players" ||
            key == "max" || key == "open")
            continue;
        // The 17th unknown key refuses the listing. Unknown integers, booleans and nulls pass, and
        // nesting was already refused by the callback.
        if (++others > kMaxOtherKeys) return malformed;
        if (value.is_string() && value.get_ref<const std::string&>().size() > kMaxListingText) return malformed;
        if (value.is_number_float()) return malformed;
    }

    // `version` keeps its default, which equals the one just checked.
    DirectoryListing listing;
    const auto name = Text(object, "name");
    const auto mission = Text(object, "mission");
    const auto address = Text(object, "address");
    const auto players = Number(object, "players", 0, kMaxListingPlayers);
    const auto max = Number(object, "max", 0, kMaxListingPlayers);
    const auto open = object.find("open");
    // Requiring ParseEndpoint here is what lets ListedEndpoints::Take dereference its result
    // without a check.
    if (version == object.end() || !name || !mission || !address || !players || !max || open == object.end() ||
        !open->is_boolean() || !ParseEndpoint(*address))
        return malformed;
    listing.name = *name;
    listing.mission = *mission;
    listing.address = *address;
    listing.players = *players;
    listing.max = *max;
    listing.open = open->get<bool>();
    return {std::move(listing), ListingProblem::None};
}

std::optional<Endpoint> ParseEndpoint(std::string_view text) {
    std::uint32_t address = 0;
    std::size_t at = 0;
    auto number = [&](std::uint32_t maximum) -> std::optional<std::uint32_t> {
        const std::size_t start = at;
        while (at < text.size() && at - start < 6 && text[at] >= '0' && text[at] <= '9') ++at;
        const std::size_t digits = at - start;
        // Leading zeros are refused, so "07" fails while "0" passes, and each endpoint has only
        // one accepted spelling.
        if (digits == 0 || digits > 5 || (digits > 1 && text[start] == '0')) return std::nullopt;
        std::uint32_t value = 0;
        // At most five digits reach this point, so the value cannot overflow.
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
    // Port 0 is refused, and so is any text after the port.
    if (!port || *port == 0 || at != text.size()) return std::nullopt;
    if (!IsUnicastTarget(address)) return std::nullopt;
    return Endpoint{address, static_cast<std::uint16_t>(*port)};
}

std::string EndpointText(Endpoint endpoint) {
    return std::to_string(endpoint.address >> 24) + "." + std::to_string((endpoint.address >> 16) & 0xFF) + "." +
           std::to_string((endpoint.address >> 8) & 0xFF) + "." + std::to_string(endpoint.address & 0xFF) + ":" +
           std::to_string(endpoint.port);
}

}  // namespace altavex
