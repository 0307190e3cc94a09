// The 3D devices the game can render with and the screen modes each offers. They come from
// SDL's displays, or from section [devices] of support.ini when it gives a `count` (for
// machines whose displays report nothing useful, and for tests):
//
//   [devices]
//   count=2
//   game=1
//   device0=Primary display
//   modes0=640x480 800x600 1024x768
//
// `count` gives devices 0 to count-1 (at most 8), `game` the device the game uses (default 0),
// `device<n>` a name (default "Display <n>"). support/README.md describes the whole file.
//
// Modes are listed distinct and in ascending size, width first, then height, because the front
// end chooses a mode by walking the list until a mode exceeds the player's preference.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/records/display_device_record.h"

namespace altavex {

inline constexpr std::size_t kMaxDisplayDevices = 8;

using DisplayMode = std::pair<std::int32_t, std::int32_t>;  // width, height

struct ModeListParse {
    std::vector<DisplayMode> modes;
    std::string error;  // empty when the list was valid
};

// "640x480 800x600": modes separated by blanks or commas, each WIDTHxHEIGHT with positive numbers.
ModeListParse ParseModeList(std::string_view text);

// Distinct modes with positive sizes, ascending by width then height, at most 20 (the smallest).
std::vector<DisplayMode> AscendingDistinctModes(std::vector<DisplayMode> modes);

// A device record with the given modes (at most 20 are kept).
DisplayDeviceRecord MakeDisplayDevice(std::string_view name, const std::vector<DisplayMode>& modes);

// Devices by number; an empty slot is a configured device whose modes are missing or invalid,
// which the library reports as not existing.
using DisplayDeviceList = std::vector<std::optional<DisplayDeviceRecord>>;

// The devices of [devices] in `iniFile`, or nothing when it gives no `count`.
std::optional<DisplayDeviceList> ReadConfiguredDevices(const std::filesystem::path& iniFile);

// SDL's displays, at most 8. Starts SDL's video subsystem if nobody has. A display that reports
// no usable size is listed with 640 x 480, the size the front end itself runs at.
DisplayDeviceList ListSdlDisplays();

// The configured devices when there are any, else SDL's displays.
DisplayDeviceList ListDisplayDevices(const std::filesystem::path& iniFile);

// [devices] game, default 0.
std::int32_t ReadGameDevice(const std::filesystem::path& iniFile);

}  // namespace altavex
