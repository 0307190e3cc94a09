/*
 * Reads the [directory] section: every text defaults to empty and the wait defaults to 2000 ms.
 */
#include "support/net/directory_settings.h"

#include <algorithm>

#include "base/ini_profile.h"
#include "support/core/installation.h"

namespace altavex {

DirectorySettings ReadDirectorySettings(const std::filesystem::path& supportIni,
                                        const std::filesystem::path& installation) {
    constexpr std::string_view kSection = "directory";
    DirectorySettings settings;
    settings.broker = ReadProfileString(supportIni, kSection, "broker", "");
    settings.cafile = ReadProfileString(supportIni, kSection, "cafile", "");
    if (!settings.cafile.empty() && std::filesystem::path(settings.cafile).is_relative())
        settings.cafile = (installation / settings.cafile).string();
    settings.username = ReadProfileString(supportIni, kSection, "username", "");
    settings.password = ReadProfileString(supportIni, kSection, "password", "");
    if (const auto wait = ParseWholeNumber(ReadProfileString(supportIni, kSection, "wait", "")))
        settings.waitMs = std::clamp<int>(*wait, 100, 30000);
    return settings;
}

}  // namespace altavex
