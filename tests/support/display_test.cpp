/*
 * Tests the display device support. It parses mode lists such as "640x480 800x600", then sorts and
 * trims the modes. It reads the devices section of support.ini into fixed-size device records
 * through GetD3DDeviceInfo, and falls back to SDL's displays when that section has no count. It
 * also tests the full-screen token handed out by ChangeRes and taken back by RestoreRes. Each
 * device test writes its own support.ini in a TempInstallation before calling into the library.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "support/core/display_devices.h"
#include "support/korsupport.h"
#include "temp_installation.h"

namespace altavex {
namespace {

// Fetches the record into a zeroed buffer of kDisplayDeviceRecordSize bytes and decodes it. A
// result of zero or less means there is no such device, which is reported as nullopt.
std::optional<DisplayDeviceRecord> DeviceInfo(int32_t device) {
    std::array<std::uint8_t, kDisplayDeviceRecordSize> bytes{};
    if (GetD3DDeviceInfo(device, bytes.data()) <= 0) return std::nullopt;
    return DecodeDisplayDeviceRecord(bytes);
}

TEST(ModeList, ParsesModesAndNamesTheBadOne) {
    // Blanks and commas both separate modes, surrounding blanks are ignored, and the x may be a
    // capital.
    EXPECT_EQ((std::vector<DisplayMode>{{640, 480}, {800, 600}, {1024, 768}}),
              ParseModeList(" 640x480 800X600,1024x768 ").modes);
    const struct {
        std::string_view text;
        std::string_view error;
    } bad[] = {
        {"", "no modes listed"},
        {"640x480 800*600", "\"800*600\" is not a mode of the form 640x480"},
        {"640x", "\"640x\" is not a mode of the form 640x480"},
        {"0x480", "\"0x480\" is not a mode of the form 640x480"},
        {"-640x480", "\"-640x480\" is not a mode of the form 640x480"},
    };
    // One bad word spoils the whole list: the error quotes that word, and no modes come back, not
    // even a valid 640x480 written before it.
    for (const auto& c : bad) {
        const ModeListParse parse = ParseModeList(c.text);
        EXPECT_EQ(c.error, parse.error) << c.text;
        EXPECT_TRUE(parse.modes.empty()) << c.text;
    }
}

TEST(ModeList, ModesAreDistinctAscendingByWidthThenHeightAndAtMostTwenty) {
    // Duplicates and 0x0 are dropped, and 1280x720 sorts before 1280x1024 because height breaks
    // ties in width.
    EXPECT_EQ((std::vector<DisplayMode>{{640, 480}, {800, 600}, {1280, 720}, {1280, 1024}}),
              AscendingDistinctModes({{1280, 1024}, {800, 600}, {0, 0}, {1280, 720}, {640, 480}, {800, 600}}));

    // These are fifty widths, from 1000 down to 510 in steps of 10. Only the twenty smallest, 510
    // through 700, are kept.
    std::vector<DisplayMode> many;
    for (int32_t width = 1000; width > 500; width -= 10) many.emplace_back(width, 400);
    const auto kept = AscendingDistinctModes(many);
    ASSERT_EQ(20u, kept.size());
    EXPECT_EQ(DisplayMode(510, 400), kept.front());
    EXPECT_EQ(DisplayMode(700, 400), kept.back());
}

TEST(DisplayDevices, TheDevicesSectionNamesDevicesAndModes) {
    TempInstallation install;
    // Device 0 repeats 640x480, device 2 has no name and a bad mode word, and game=1 picks device
    // 1 as the game's device.
    install.WriteSupportIni(
        "[devices]\n"
        "count=3\n"
        "game=1\n"
        "device0=Primary\n"
        "modes0=1024x768 640x480 800x600 640x480\n"
        "device1=Zweiter Bildschirm \xFC\n"  // Windows-1252 in the file
        "modes1=640x480\n"
        "modes2=640x480 huge\n");

    const auto primary = DeviceInfo(0);
    ASSERT_TRUE(primary);
    EXPECT_EQ("Primary", primary->name);
    // lastMode is the index of the last valid mode, so three distinct sorted modes give 2 and the
    // slot after them stays 0x0.
    EXPECT_EQ(2, primary->lastMode);
    EXPECT_EQ(DisplayMode(640, 480), primary->modes[0]);
    EXPECT_EQ(DisplayMode(800, 600), primary->modes[1]);
    EXPECT_EQ(DisplayMode(1024, 768), primary->modes[2]);
    EXPECT_EQ(DisplayMode(0, 0), primary->modes[3]);

    // The file's Windows-1252 byte arrives in the record converted to the ü written here.
    EXPECT_EQ("Zweiter Bildschirm ü", DeviceInfo(1)->name);
    // Index 3 is past count=3 and -1 is below zero, so neither has a record; a null buffer makes
    // the call return 0.
    EXPECT_FALSE(DeviceInfo(2)) << "a device with a bad mode list does not exist";
    EXPECT_FALSE(DeviceInfo(3));
    EXPECT_FALSE(DeviceInfo(-1));
    EXPECT_EQ(0, GetD3DDeviceInfo(0, nullptr));

    char name[128];
    // The game device comes back as index 1, with its name in the file's own Windows-1252 bytes
    // rather than converted as in the record. A null buffer gives -1.
    EXPECT_EQ(1, FEGetKorvane3DDevice(name));
    EXPECT_STREQ("Zweiter Bildschirm \xFC", name);
    EXPECT_EQ(-1, FEGetKorvane3DDevice(nullptr));
}

TEST(DisplayDevices, WithoutACountTheyAreSdlsDisplaysWithAscendingModes) {
    TempInstallation install;
    install.WriteSupportIni("[devices]\ndevice0=ignored without a count\n");

    // With no count, device0 in the file is ignored and the devices come from SDL. So only what
    // holds for any display is checked: fewer than 20 modes, strictly ascending, with a positive
    // first width.
    const auto first = DeviceInfo(0);
    ASSERT_TRUE(first);
    ASSERT_GE(first->lastMode, 0);
    ASSERT_LT(first->lastMode, 20);
    for (int32_t k = 1; k <= first->lastMode; ++k) EXPECT_LT(first->modes[k - 1], first->modes[k]) << "mode " << k;
    EXPECT_GT(first->modes[0].first, 0);
    EXPECT_NE("ignored without a count", first->name);

    char name[128];
    // Without a count, the game device query returns 0.
    EXPECT_EQ(0, FEGetKorvane3DDevice(name));
    // The first index past SDL's display count has no record.
    EXPECT_FALSE(DeviceInfo(SDL_GetNumVideoDisplays()));
}

// ChangeRes puts the window in desktop full screen and returns a nonzero token. RestoreRes with
// that token leaves full screen and returns nonzero, but the same token a second time returns 0.
TEST(FullScreen, ChangeResHandsOutATokenThatRestoreResTakesBackOnce) {
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO));
    SDL_Window* window = SDL_CreateWindow("front end", 0, 0, 640, 480, 0);
    ASSERT_NE(nullptr, window);

    const int32_t token = ChangeRes(window, 640, 480, 16);
    EXPECT_NE(0, token);
    EXPECT_NE(0u, SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_NE(0, RestoreRes(token));
    EXPECT_EQ(0u, SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(0, RestoreRes(token)) << "a token is used once";

    // A window gone before the restore is noticed, not touched.
    const int32_t orphan = ChangeRes(window, 640, 480, 16);
    // The window is destroyed between the two calls, so the token's window no longer exists and
    // the restore returns 0.
    SDL_DestroyWindow(window);
    EXPECT_EQ(0, RestoreRes(orphan));

    // A null window gets token 0, and token 0 restores nothing.
    EXPECT_EQ(0, ChangeRes(nullptr, 640, 480, 16));
    EXPECT_EQ(0, RestoreRes(0));
}

}  // namespace
}  // namespace altavex
