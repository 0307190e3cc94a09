#include "support/net/network_settings.h"

#include <algorithm>

#include "base/ini_profile.h"
#include "support/core/installation.h"

namespace altavex {
namespace {

constexpr std::string_view kSection = "network";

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
    for (std::size_t i = 1; i <= kMaxFavourites; ++i) {
        const std::string server = ReadProfileString(supportIni, kSection, "favourite" + std::to_string(i), "");
        if (!server.empty()) settings.favourites.push_back(server);
    }
    settings.directory = ReadDirectorySettings(supportIni, supportIni.parent_path());
    return settings;
}

}  // namespace altavex
