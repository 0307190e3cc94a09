// The 3D devices the game can render with, their screen modes, and the choice of the device the
// game uses and of the mode nearest the player's preference.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace altavex {

struct ScreenMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct DisplayDevice {
    std::string name;
    // Modes 0 to lastMode are valid. The library's value is not trusted: 20 or more is taken as
    // 19 (the record holds 20 modes), a negative one means the device offers no modes.
    std::int32_t lastMode = -1;
    std::array<ScreenMode, 20> modes{};
};

// How many of the device's modes are valid, 0 to 20, with lastMode read as above.
int ModeCount(const DisplayDevice& device);

struct DisplayDeviceTable {
    std::array<DisplayDevice, 8> devices;  // filled from index 0 without gaps
    std::int16_t currentDevice = -1;
    std::int16_t currentMode = -1;
    // nullptr while no device is chosen.
    const DisplayDevice* Current() const;
};

// The number of the device the game is set to use.
using GameDeviceQuery = std::function<int()>;
// Fills slot with device n; a result above 0 when device n exists.
using DeviceInfoQuery = std::function<int(int n, DisplayDevice& slot)>;

// Lists devices 0 to 7 into the table, stopping after the game's device. The current device
// becomes the game's device when it exists, else the last device found, and the current mode is
// cleared to -1. Returns 1 when a device was found, else 0 (the current device is then -1).
int EnumerateDisplayDevices(DisplayDeviceTable& table, const GameDeviceQuery& gameDevice,
                            const DeviceInfoQuery& deviceInfo);

// Chooses the current mode of the current device for a preferred width and height: the exact
// mode, or the mode before the first one that is wider or taller than the preference, or mode 0
// when even the first one is, when none is, or when the device offers no modes. With modes in
// ascending size this is the largest mode that fits. Without a current device nothing changes.
void SelectScreenMode(DisplayDeviceTable& table, int resX, int resY);

// Writes the current mode as the preferred one (preferredX and preferredY of [resolution]) to
// the settings file; nothing while no mode is chosen. False when a write did not take effect.
bool WritePreferredMode(const DisplayDeviceTable& table, std::string_view settingsFile);

}  // namespace altavex
