/*
 * Builds the list of display devices and their modes, either from section [devices] of an ini file
 * or from SDL's video displays. Both paths run their mode lists through AscendingDistinctModes and
 * pack each device with MakeDisplayDevice. ListDisplayDevices prefers the configured list whenever
 * the file gives a count that parses.
 */
#include "support/core/display_devices.h"

#include <SDL.h>

#include <algorithm>

#include "base/ini_profile.h"
#include "support/core/installation.h"

namespace altavex {
namespace {

constexpr std::string_view kDevicesSection = "devices";

std::optional<std::int32_t> ParsePositive(std::string_view text) {
    const auto value = ParseWholeNumber(text);
    // Signs, blanks and zero are refused, so "+640" and " 640" are not widths.
    if (!value || *value <= 0 || text.find_first_of(" \t+") != std::string_view::npos) return std::nullopt;
    return value;
}

}  // namespace

ModeListParse ParseModeList(std::string_view text) {
    ModeListParse result;
    std::size_t position = 0;
    while (true) {
        // Blanks and commas both separate, and a run of them counts as one: "640x480,, 800x600"
        // yields two modes.
        const auto start = text.find_first_not_of(" \t,", position);
        if (start == std::string_view::npos) break;
        const auto end = std::min(text.find_first_of(" \t,", start), text.size());
        const std::string_view token = text.substr(start, end - start);
        position = end;

        const auto cross = token.find_first_of("xX");
        const auto width = cross == std::string_view::npos ? std::nullopt : ParsePositive(token.substr(0, cross));
        const auto height = cross == std::string_view::npos ? std::nullopt : ParsePositive(token.substr(cross + 1));
        // One bad token rejects the whole list and clears the modes already parsed.
        if (!width || !height) {
            result.modes.clear();
            result.error = "\"" + std::string(token) + "\" is not a mode of the form 640x480";
            return result;
        }
        result.modes.emplace_back(*width, *height);
    }
    // An empty or blank text is an error too.
    if (result.modes.empty()) result.error = "no modes listed";
    return result;
}

std::vector<DisplayMode> AscendingDistinctModes(std::vector<DisplayMode> modes) {
    std::erase_if(modes, [](const DisplayMode& mode) { return mode.first <= 0 || mode.second <= 0; });
    std::sort(modes.begin(), modes.end());
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    // The cut comes after sorting, so it keeps the smallest modes.
    if (modes.size() > kDisplayModeCount) modes.resize(kDisplayModeCount);
    return modes;
}

DisplayDeviceRecord MakeDisplayDevice(std::string_view name, const std::vector<DisplayMode>& modes) {
    DisplayDeviceRecord record;
    record.name = std::string(name);
    const std::size_t count = std::min(modes.size(), kDisplayModeCount);
    std::copy_n(modes.begin(), count, record.modes.begin());
    // lastMode is the index of the last filled mode, or -1 when there is none.
    record.lastMode = static_cast<std::int32_t>(count) - 1;
    return record;
}

std::optional<DisplayDeviceList> ReadConfiguredDevices(const std::filesystem::path& iniFile) {
    // Without a count that parses, the file is ignored and SDL's displays are used.
    const auto count = ParseWholeNumber(ReadProfileString(iniFile, kDevicesSection, "count", ""));
    if (!count) return std::nullopt;

    DisplayDeviceList devices;
    // A negative count gives no devices, and a count above 8 is cut to 8.
    const auto total = static_cast<std::size_t>(std::clamp<std::int32_t>(*count, 0, kMaxDisplayDevices));
    for (std::size_t n = 0; n < total; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = ReadProfileString(iniFile, kDevicesSection, "device" + number, "Display " + number);
        const ModeListParse modes = ParseModeList(ReadProfileString(iniFile, kDevicesSection, "modes" + number, ""));
        // A missing or invalid modes<n> leaves an empty slot, so the numbers of the devices after
        // it stay the same.
        if (modes.error.empty())
            devices.emplace_back(MakeDisplayDevice(name, AscendingDistinctModes(modes.modes)));
        else
            devices.emplace_back(std::nullopt);
    }
    return devices;
}

DisplayDeviceList ListSdlDisplays() {
    // Video is started only if it is not already running; a failed start lists no devices.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};

    DisplayDeviceList devices;
    const int displays = std::min<int>(SDL_GetNumVideoDisplays(), kMaxDisplayDevices);
    for (int display = 0; display < displays; ++display) {
        std::vector<DisplayMode> modes;
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.emplace_back(mode.w, mode.h);
        }
        modes = AscendingDistinctModes(std::move(modes));
        // A display without usable modes still gets 640x480, so it offers a mode to choose.
        if (modes.empty()) modes.emplace_back(640, 480);
        const char* name = SDL_GetDisplayName(display);
        devices.emplace_back(MakeDisplayDevice(name != nullptr ? name : "Display " + std::to_string(display), modes));
    }
    return devices;
}

DisplayDeviceList ListDisplayDevices(const std::filesystem::path& iniFile) {
    if (auto configured = ReadConfiguredDevices(iniFile)) return std::move(*configured);
    return ListSdlDisplays();
}

std::int32_t ReadGameDevice(const std::filesystem::path& iniFile) {
    // A game value that does not parse reads as 0.
    return ParseWholeNumber(ReadProfileString(iniFile, kDevicesSection, "game", "0")).value_or(0);
}

}  // namespace altavex
