// The favourite servers of support.ini's [network] section, favourite1 to favourite7: most
// recent first, each server once. The list is kept as texts that parse as server addresses
// ("host", or "host:port" for another than the discovery port); a line that does not is skipped when read and dropped at the next write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "support/net/server_address.h"

namespace altavex {

inline constexpr std::size_t kMaxFavouriteServers = 7;

// The valid, distinct favourites among `lines`, in their order, at most seven.
std::vector<ServerAddress> ValidFavourites(const std::vector<std::string>& lines, std::uint16_t defaultPort);

// `list` with `added` in front, an earlier entry of the same server removed, cut to seven.
std::vector<ServerAddress> WithFavourite(std::vector<ServerAddress> list, const ServerAddress& added);

// support.ini's text with favourite1 to favourite7 set from `list` (empty values past its end),
// everything else as it was.
std::string WriteFavourites(std::string_view iniText, const std::vector<ServerAddress>& list,
                            std::uint16_t defaultPort);

enum class FavouriteProblem { None, BadAddress, NotWritten };
struct FavouriteResult {
    FavouriteProblem problem = FavouriteProblem::None;
    std::string text;  // the parse error, or why support.ini could not be written
};

// Validates `address` and puts it in front of the favourites of the file, which is replaced
// whole and atomically (a crash leaves the old file or the new one, never a mix).
FavouriteResult AddFavourite(const std::filesystem::path& supportIni, std::string_view address,
                             std::uint16_t defaultPort);

}  // namespace altavex
