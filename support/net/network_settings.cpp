/*
 * Reads section [network] of support.ini into a NetworkSettings that starts at its defaults. Each
 * number that is absent or not a whole number keeps its default, and a parsed one is clamped into
 * a range of its own. The entries favourite1 to favourite7 are gathered, filtered by
 * ValidFavourites and written back as text with the discovery port. Section [directory] is read by
 * ReadDirectorySettings relative to the ini's folder.
 */
#include "support/net/network_settings.h"

#include <algorithm>

#include "base/ini_profile.h"
#include "support/core/installation.h"
#include "support/net/favourites.h"

namespace altavex {
namespace {

constexpr std::string_view kSection = "network";

// A value outside [low, high] is clamped, not rejected: with low 10 and high 10000, a listwait of
// 5 gives 10 and 99999 gives 10000. When ParseWholeNumber gives nothing, the default is kept.
int ReadNumber(const std::filesystem::path& ini, std::string_view key, int fallback, int low, int high) {
    const auto value = ParseWholeNumber(ReadProfileString(ini, kSection, key, ""));
    return value ? std::clamp<int>(*value, low, high) : fallback;
}

}  // namespace

NetworkSettings ReadNetworkSettings(const std::filesystem::path& supportIni) {
    NetworkSettings settings;
    settings.discoveryPort =
        static_cast<std::uint16_t>(ReadNumber(supportIni, "discoveryport", settings.discoveryPort, 1, 65535));
    settings.gamePort = static_cast<std::uint16_t>(ReadNumber(supportIni, "gameport", settings.gamePort, 0, 65535));
    const std::string broadcast = ReadProfileString(supportIni, kSection, "broadcast", "");
    if (!broadcast.empty()) settings.broadcast = broadcast;
    settings.listWaitMs = ReadNumber(supportIni, "listwait", settings.listWaitMs, 10, 10000);
    settings.joinTimeoutMs = ReadNumber(supportIni, "jointimeout", settings.joinTimeoutMs, 100, 60000);
    settings.peerTimeoutMs = ReadNumber(supportIni, "peertimeout", settings.peerTimeoutMs, 500, 60000);
    settings.seatHoldSeconds = ReadNumber(supportIni, "SeatHoldSeconds", settings.seatHoldSeconds, 0, 3600);
    std::vector<std::string> lines;
    for (std::size_t i = 1; i <= kMaxFavourites; ++i) {
        std::string server = ReadProfileString(supportIni, kSection, "favourite" + std::to_string(i), "");
        if (!server.empty()) lines.push_back(std::move(server));
    }
    // A damaged line is skipped, so that the providers after it keep working.
    for (const ServerAddress& server : ValidFavourites(lines, settings.discoveryPort))
        settings.favourites.push_back(server.Text(settings.discoveryPort));
    std::string mapping = ReadProfileString(supportIni, kSection, "portmapping", "auto");
    // Only these three spellings turn mapping off; any other value, such as "oFF", or an absent
    // key ("auto") leaves it on.
    settings.portMapping = mapping != "off" && mapping != "OFF" && mapping != "Off";
    settings.mappingLeaseSeconds = ReadNumber(supportIni, "mappinglease", settings.mappingLeaseSeconds, 120, 86400);
    // The folder of support.ini is handed over as the base for section [directory].
    settings.directory = ReadDirectorySettings(supportIni, supportIni.parent_path());
    return settings;
}

}  // namespace altavex
