/*
 * Checks how EnumerateDisplayDevices fills a DisplayDeviceTable from two callbacks: one gives the
 * game's device number and the other describes a device by number. Also checks how
 * SelectScreenMode and ModeCount pick a mode of the current device. FakeLibrary answers the device
 * callback and records each number asked.
 */
#include "run/display_devices.h"

#include <gtest/gtest.h>

#include <vector>

namespace altavex {
namespace {

// lastMode is the index of the last mode, -1 for none; the list must fit the fixed modes array.
DisplayDevice Device(std::string name, std::vector<ScreenMode> modes) {
    DisplayDevice device;
    device.name = std::move(name);
    device.lastMode = static_cast<std::int32_t>(modes.size()) - 1;
    std::copy(modes.begin(), modes.end(), device.modes.begin());
    return device;
}

// A library that knows these devices by number; absent numbers scribble on the slot.
struct FakeLibrary {
    std::vector<std::optional<DisplayDevice>> devices;
    std::vector<int> asked;

    int Info(int n, DisplayDevice& slot) {
        asked.push_back(n);
        if (n < static_cast<int>(devices.size()) && devices[static_cast<std::size_t>(n)]) {
            slot = *devices[static_cast<std::size_t>(n)];
            return 1;
        }
        slot.name = "garbage";
        slot.lastMode = 12345;
        return 0;
    }
};

int Enumerate(DisplayDeviceTable& table, FakeLibrary& library, int gamesDevice) {
    return EnumerateDisplayDevices(
        table, [=] { return gamesDevice; }, [&](int n, DisplayDevice& slot) { return library.Info(n, slot); });
}

TEST(DisplayDevices, StopsAtTheGamesDevice) {
    FakeLibrary library{{Device("A", {}), Device("B", {}), Device("C", {})}, {}};
    DisplayDeviceTable table;
    // Asking stops at device 1, the game's own, so device 2 is never asked.
    ASSERT_EQ(Enumerate(table, library, 1), 1);
    EXPECT_EQ(table.currentDevice, 1);
    EXPECT_EQ(table.Current()->name, "B");
    EXPECT_EQ(library.asked, (std::vector<int>{0, 1}));
}

TEST(DisplayDevices, WithoutTheGamesDeviceTheLastOneFoundIsChosen) {
    // Devices 0 and 2 exist; the gap at 1 leaves no hole in the table.
    FakeLibrary library{{Device("A", {}), std::nullopt, Device("C", {})}, {}};
    DisplayDeviceTable table;
    // With device 6 absent, the found devices are packed into slots 0 and 1, the last one found is
    // chosen, and no mode is picked.
    ASSERT_EQ(Enumerate(table, library, 6), 1);
    EXPECT_EQ(table.currentDevice, 1);
    EXPECT_EQ(table.devices[1].name, "C");
    EXPECT_EQ(table.devices[2].name, "");  // the scribbled slot is cleared
    EXPECT_EQ(library.asked.size(), 8u);
    EXPECT_EQ(table.currentMode, -1);
}

TEST(DisplayDevices, NoDeviceAtAll) {
    FakeLibrary library;
    DisplayDeviceTable table;
    table.currentDevice = 3;
    // With nothing found, the earlier choice of 3 is reset to -1 and the call gives 0.
    EXPECT_EQ(Enumerate(table, library, 0), 0);
    EXPECT_EQ(table.currentDevice, -1);
    EXPECT_EQ(table.Current(), nullptr);
    SelectScreenMode(table, 640, 480);
    EXPECT_EQ(table.currentMode, -1);
}

TEST(ScreenModes, ChooseTheExactOrTheLargestFittingMode) {
    const std::vector<ScreenMode> modes = {{640, 480}, {800, 600}, {1024, 768}};
    const struct {
        int x, y;
        int expected;
    } cases[] = {
        {800, 600, 1}, {700, 500, 0},  {1024, 768, 2}, {1600, 1200, 0},  // larger than all: mode 0
        {320, 200, 0}, {1024, 700, 1}, {640, 480, 0},
    };
    // 1024x700 gives the 800x600 mode rather than the 1024x768 one, while 320x200, below every
    // mode, falls back to mode 0.
    for (const auto& c : cases) {
        DisplayDeviceTable table;
        table.devices[0] = Device("A", modes);
        table.currentDevice = 0;
        SelectScreenMode(table, c.x, c.y);
        EXPECT_EQ(table.currentMode, c.expected) << c.x << " x " << c.y;
    }
}

TEST(ScreenModes, AnUntrustworthyLastModeStaysInsideTheRecord) {
    DisplayDevice device;
    device.lastMode = 400;
    // 400 is held to the record's 20 modes and a negative value to none.
    EXPECT_EQ(ModeCount(device), 20);
    device.lastMode = -7;
    EXPECT_EQ(ModeCount(device), 0);

    DisplayDeviceTable table;
    table.currentDevice = 0;
    table.devices[0].lastMode = 1000;
    for (int k = 0; k < 20; ++k) {
        table.devices[0].modes[static_cast<std::size_t>(k)] = {100 + k, 100 + k};
    }
    // Even with lastMode 1000 only the twenty modes are searched, so 119x119 matches mode 19 (100
    // + 19). With lastMode -1 none are counted and the choice falls back to 0.
    SelectScreenMode(table, 119, 119);
    EXPECT_EQ(table.currentMode, 19);
    table.devices[0].lastMode = -1;
    SelectScreenMode(table, 119, 119);
    EXPECT_EQ(table.currentMode, 0);
}

}  // namespace
}  // namespace altavex
