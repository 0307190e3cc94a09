/*
 * Reads, updates and writes the seven favourite servers kept in support.ini. AddFavourite first
 * validates the new address and reads the raw favourite values from the file. It cleans them with
 * ValidFavourites and puts the new one in front with WithFavourite. WriteFavourites then writes
 * all seven keys back in one atomic replacement of the file.
 */
#include "support/net/favourites.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/ini_profile.h"

namespace altavex {
namespace {

constexpr std::string_view kSection = "network";

std::string FavouriteKey(std::size_t index) {
    // Index 0 is favourite1.
    return "favourite" + std::to_string(index + 1);
}

}  // namespace

std::vector<ServerAddress> ValidFavourites(const std::vector<std::string>& lines, std::uint16_t defaultPort) {
    std::vector<ServerAddress> valid;
    for (const std::string& line : lines) {
        if (valid.size() == kMaxFavouriteServers) break;
        const auto parsed = ParseServerAddress(line, defaultPort);
        const auto* server = std::get_if<ServerAddress>(&parsed);
        // Unparseable lines and repeats of a server already kept are skipped, so the first
        // occurrence keeps its place.
        if (server == nullptr || std::find(valid.begin(), valid.end(), *server) != valid.end()) continue;
        valid.push_back(*server);
    }
    return valid;
}

std::vector<ServerAddress> WithFavourite(std::vector<ServerAddress> list, const ServerAddress& added) {
    list.erase(std::remove(list.begin(), list.end(), added), list.end());
    // Adding c to [a,b,c] gives [c,a,b]; adding a new server to seven entries drops the last,
    // oldest one.
    list.insert(list.begin(), added);
    if (list.size() > kMaxFavouriteServers) list.resize(kMaxFavouriteServers);
    return list;
}

std::string WriteFavourites(std::string_view iniText, const std::vector<ServerAddress>& list,
                            std::uint16_t defaultPort) {
    std::string text(iniText);
    for (std::size_t i = 0; i < kMaxFavouriteServers; ++i)
        text = SetProfileValue(text, kSection, FavouriteKey(i), i < list.size() ? list[i].Text(defaultPort) : "");
    return text;
}

FavouriteResult AddFavourite(const std::filesystem::path& supportIni, std::string_view address,
                             std::uint16_t defaultPort) {
    const auto parsed = ParseServerAddress(address, defaultPort);
    if (const auto* error = std::get_if<AddressError>(&parsed)) return {FavouriteProblem::BadAddress, error->text};
    std::string old;
    // A missing file counts as empty text, and the write below creates it.
    if (std::filesystem::exists(supportIni)) {
        auto bytes = ReadFileBytes(supportIni);
        if (!bytes) return {FavouriteProblem::NotWritten, "support.ini cannot be read"};
        old = std::move(*bytes);
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kMaxFavouriteServers; ++i)
        if (auto value = FindProfileValue(old, kSection, FavouriteKey(i))) lines.push_back(std::move(*value));
    // std::get cannot throw here, because an address error already returned above.
    const auto list = WithFavourite(ValidFavourites(lines, defaultPort), std::get<ServerAddress>(parsed));
    if (!WriteFileAtomically(supportIni, WriteFavourites(old, list, defaultPort)))
        return {FavouriteProblem::NotWritten, "support.ini cannot be written"};
    return {};
}

}  // namespace altavex
