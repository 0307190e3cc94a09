/*
 * Chooses the display device and screen mode the game uses. EnumerateDisplayDevices fills the
 * table through two passed-in queries and picks the current device. SelectScreenMode then picks a
 * mode of that device for the player's preferred size, and WritePreferredMode stores that mode in
 * the settings. Each later step goes through Current() and does nothing without a chosen device,
 * so enumeration must run first. ModeCount limits every scan of modes to the valid, clamped range.
 */
#include "run/display_devices.h"

#include "run/settings.h"
#include "base/number_text.h"

#include <algorithm>

namespace altavex {

int ModeCount(const DisplayDevice& device) {
    // Example: lastMode 25 gives min(25, 19) + 1 = 20, lastMode 3 gives 4, and -1 gives 0.
    const int maxLast = static_cast<int>(device.modes.size()) - 1;
    return device.lastMode < 0 ? 0 : std::min<std::int32_t>(device.lastMode, maxLast) + 1;
}

const DisplayDevice* DisplayDeviceTable::Current() const {
    if (currentDevice < 0 || currentDevice >= static_cast<int>(devices.size())) {
        return nullptr;
    }
    return &devices[static_cast<std::size_t>(currentDevice)];
}

int EnumerateDisplayDevices(DisplayDeviceTable& table, const GameDeviceQuery& gameDevice,
                            const DeviceInfoQuery& deviceInfo) {
    table.currentDevice = -1;
    table.currentMode = -1;
    const int gamesDevice = gameDevice();
    std::size_t found = 0;
    for (int n = 0; n < static_cast<int>(table.devices.size()); ++n) {
        // The slot is indexed by found, not by n, so devices that do not exist leave no gap: with
        // device 1 missing, device 2 goes into slot 1.
        DisplayDevice& slot = table.devices[found];
        if (deviceInfo(n, slot) > 0) {
            ++found;
            // The game's device is then the last slot filled, so currentDevice points at it. If it
            // never appears, all 8 numbers are tried and the last device found is taken.
            if (n == gamesDevice) {
                break;
            }
        } else {
            // A call that reports no device may still have written to the slot.
            slot = DisplayDevice();
        }
    }
    if (found == 0) {
        return 0;
    }
    table.currentDevice = static_cast<std::int16_t>(found - 1);
    return 1;
}

void SelectScreenMode(DisplayDeviceTable& table, int resX, int resY) {
    const DisplayDevice* device = table.Current();
    if (device == nullptr) {
        return;
    }
    const int count = ModeCount(*device);
    // Example with modes 640x480, 800x600 and 1024x768 and a preference of 900x700: modes 0 and 1
    // fit, mode 2 is wider, so mode 1 is chosen.
    for (int k = 0; k < count; ++k) {
        const ScreenMode& mode = device->modes[static_cast<std::size_t>(k)];
        if (mode.width == resX && mode.height == resY) {
            table.currentMode = static_cast<std::int16_t>(k);
            return;
        }
        if (mode.width > resX || mode.height > resY) {
            table.currentMode = static_cast<std::int16_t>(k == 0 ? 0 : k - 1);
            return;
        }
    }
    // Reached when no mode is wider or taller than the preference, or when count is 0.
    table.currentMode = 0;
}

bool WritePreferredMode(const DisplayDeviceTable& table, std::string_view settingsFile) {
    const DisplayDevice* device = table.Current();
    if (device == nullptr || table.currentMode < 0) return true;
    const ScreenMode& mode = device->modes[table.currentMode];
    return WriteSetting(settingsFile, "resolution", "preferredX", NumberText(mode.width)) &&
           WriteSetting(settingsFile, "resolution", "preferredY", NumberText(mode.height));
}

}  // namespace altavex
