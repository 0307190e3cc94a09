/*
 * Finds the installation folder and reads section [install] of its support.ini, turning trimmed
 * values into absolute folder paths or a language number. Each read goes through ReadProfileString
 * with the file's path, and nothing here keeps the values between calls. ReadInstallPaths and
 * ReadLanguageCode take the folder as a parameter, while InstallationFolder and SupportIniFile ask
 * LocateInstallation on every call.
 */
#include "support/core/installation.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "base/file_names.h"
#include "base/ini_profile.h"
#include "base/number_text.h"
#include "base/player_folders.h"

namespace altavex {
namespace {

constexpr std::string_view kInstallSection = "install";

}  // namespace

std::filesystem::path InstallationFolder() {
    return LocateInstallation().folder;
}

std::filesystem::path SupportIniFile() {
    return InstallationFolder() / "support.ini";
}

// Only blanks and tabs are trimmed: "  \t" gives an empty view and " 12 " gives "12". The result
// views the caller's text, so it must not outlive it.
std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    const std::optional<long long> value = WholeNumber(TrimBlanks(text));
    // Values outside the 32-bit range are refused rather than cut, so "3000000000" gives nothing.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::filesystem::path ResolveInstallPath(const std::filesystem::path& installationFolder, std::string_view value) {
    std::filesystem::path path(TrimBlanks(value));
    // Example: folder /opt/alt and value " data/../music/ " give /opt/alt/data/../music/.
    // Normalising makes that /opt/alt/music/, and the loop then drops the final slash; a size of 1
    // keeps the root "/" whole.
    if (path.is_relative()) path = installationFolder / path;
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::optional<InstallPaths> ReadInstallPaths(const std::filesystem::path& installationFolder) {
    const std::filesystem::path ini = installationFolder / "support.ini";
    std::error_code error;
    // The error_code form keeps a missing or unreadable folder from throwing, and both cases read
    // as no file.
    if (!std::filesystem::is_regular_file(ini, error)) return std::nullopt;

    bool complete = true;
    // Each key is resolved even when an earlier one was empty, and the flag records any gap. The
    // braced list evaluates the four calls in order, frontend first.
    const auto folder = [&](std::string_view key) {
        const std::string value = ReadProfileString(ini, kInstallSection, key, "");
        if (TrimBlanks(value).empty()) {
            complete = false;
            return std::filesystem::path();
        }
        return ResolveInstallPath(installationFolder, value);
    };
    InstallPaths paths{folder("frontend"), folder("second"), folder("data"), folder("fourth")};
    if (!complete) return std::nullopt;
    return paths;
}

std::int32_t ReadLanguageCode(const std::filesystem::path& installationFolder) {
    const std::string value = ReadProfileString(installationFolder / "support.ini", kInstallSection, "language", "0");
    // The default text "0" makes a missing key parse as 0. Only text that does not parse, or lies
    // out of range, falls to -1.
    return ParseWholeNumber(value).value_or(-1);
}

}  // namespace altavex
