#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstring>

#include "support/core/debugger.h"
#include "support/korsupport.h"
#include "temp_installation.h"

namespace altavex {
namespace {

// The library neither needs the mixer nor loads it: the volume is kept until the front end has
// loaded the mixer, and from then on set on it as well.
TEST(WaveVolume, StartsFromTheInstallationAndKeepsWhatIsSet) {
    constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
    TempInstallation install;
    install.WriteSupportIni("[audio]\nwavevolume=42\n");
    ASSERT_EQ(nullptr, dlopen(kMixer, RTLD_NOLOAD | RTLD_NOW)) << "the support library brought the mixer in";
    int32_t volume = -1;
    // The first call of the process reads the installation's volume.
    ASSERT_NE(0, GetWaveOutVolume(&volume));
    EXPECT_EQ(42, volume);
    EXPECT_NE(0, SetWaveOutVolume(43));
    ASSERT_NE(0, GetWaveOutVolume(&volume));
    EXPECT_EQ(43, volume);
    EXPECT_EQ(nullptr, dlopen(kMixer, RTLD_NOLOAD | RTLD_NOW)) << "setting the volume loaded the mixer";

    void* mixer = dlopen(kMixer, RTLD_NOW);
    ASSERT_NE(nullptr, mixer) << dlerror();
    const auto masterVolume = reinterpret_cast<decltype(&Mix_MasterVolume)>(dlsym(mixer, "Mix_MasterVolume"));
    ASSERT_NE(nullptr, masterVolume);
    const struct {
        int32_t set;
        int32_t kept;
        int mixer;
    } cases[] = {
        {0, 0, 0}, {99, 99, MIX_MAX_VOLUME}, {55, 55, 55 * MIX_MAX_VOLUME / 99}, {110, 99, MIX_MAX_VOLUME}, {-5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_NE(0, SetWaveOutVolume(c.set));
        ASSERT_NE(0, GetWaveOutVolume(&volume));
        EXPECT_EQ(c.kept, volume) << "set " << c.set;
        EXPECT_EQ(c.mixer, masterVolume(-1)) << "set " << c.set;
    }
    EXPECT_EQ(0, GetWaveOutVolume(nullptr));
}

TEST(StartUp, VersionNoticeAndTheUnfinishedGameSide) {
    char version[255];
    std::memset(version, 'x', sizeof version);
    EXPECT_NE(0, GetKorvaneVersion(version));
    EXPECT_GT(std::strlen(version), 0u);
    EXPECT_LT(std::strlen(version), sizeof version);
    EXPECT_EQ(0, GetKorvaneVersion(nullptr));

    EXPECT_EQ(1, FrontendStarted(1));
    unsigned char record[5544] = {};
    EXPECT_NE(0, GetGameParams(record));

    KorDll_DebugBreak();  // no debugger here: nothing happens
}

TEST(StartUp, ADebuggerIsSeenByTheTracerOfTheProcess) {
    EXPECT_FALSE(TracerAttached("Name:\tfrontkor\nTracerPid:\t0\nUid:\t1000\n"));
    EXPECT_TRUE(TracerAttached("Name:\tfrontkor\nTracerPid:\t4711\n"));
    EXPECT_FALSE(TracerAttached("Name:\tfrontkor\n"));
}

}  // namespace
}  // namespace altavex
