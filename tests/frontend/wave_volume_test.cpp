// The wave volume set at start, while the mixer is not loaded yet, is the mixer's master volume
// once the first sound has loaded it; a volume set while the mixer is there goes to it at once.
#include "app/wave_volume.h"
#include "platform/audio_device.h"
#include "platform/event_loop.h"
#include "platform/event_source.h"
#include "platform/mixer_library.h"
#include "platform/sound.h"
#include "run/support_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace altavex {
namespace {

TEST(WaveVolume, TheVolumeSetBeforeTheMixerLoadsIsItsVolumeAfterTheFirstSound) {
    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    SupportLibrary support(nullptr);
    AudioDevice device{loop};
    MixerSoundPlayer sound{device};
    KeepWaveVolumeOnTheMixer(device, support);

    if (MixerLibrary::Process().Loaded()) GTEST_SKIP() << "an earlier test of this process loaded the mixer";
    ASSERT_EQ(dlopen(MixerLibrary::kFileName, RTLD_NOLOAD | RTLD_NOW), nullptr) << "the mixer was loaded at start";
    support.SetWaveVolume(33);
    EXPECT_EQ(dlopen(MixerLibrary::kFileName, RTLD_NOLOAD | RTLD_NOW), nullptr) << "the volume loaded the mixer";

    sound.Play("/nonexistent/click1.wav", PlayMode::Sync);  // a missing sound still opens the device
    ASSERT_TRUE(sound.HasAudio());
    EXPECT_EQ(device.Mixer().MasterVolume(-1), 33 * MIX_MAX_VOLUME / 99);
    support.SetWaveVolume(99);
    EXPECT_EQ(device.Mixer().MasterVolume(-1), MIX_MAX_VOLUME);
}

}  // namespace
}  // namespace altavex
