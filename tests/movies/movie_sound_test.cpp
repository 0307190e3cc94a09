// A movie's sound on the shared device, on SDL's dummy audio driver and a clock the test advances:
// asking for the format opens the device, and the device stays open while the sound plays, however
// long that is, and closes as soon as it stops.
#include "movies/movie_sound.h"
#include "platform/audio_device.h"
#include "platform/event_loop.h"
#include "platform/event_source.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace altavex {
namespace {

TEST(MixerMovieSound, TheFormatOpensTheDeviceAndThePlayingSoundKeepsItOpen) {
    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    AudioDevice device{loop};
    MixerMovieSound sound{device};
    auto advance = [&](std::uint64_t ms) {
        clock.Advance(ms);
        loop.RunDueTimers();
    };

    EXPECT_FALSE(device.IsOpen());
    const auto format = sound.Format();
    ASSERT_TRUE(format) << "the dummy audio driver should always open";
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(format->rate, AudioDevice::kRate);

    // The device takes the movie's samples on its own thread.
    std::mutex mutex;
    std::condition_variable taken;
    std::size_t bytes = 0;
    sound.Start([&](std::uint8_t* out, std::size_t wanted) {
        std::memset(out, 0, wanted);
        {
            std::lock_guard lock(mutex);
            bytes += wanted;
        }
        taken.notify_all();
        return wanted;
    });
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(taken.wait_for(lock, std::chrono::seconds(20), [&] { return bytes > 0; }));
    }
    advance(10 * 60 * 1000);
    EXPECT_TRUE(device.IsOpen());

    // The movie's long buffers go with it: the next click opens the device with short ones.
    EXPECT_EQ(device.OpenBuffers(), AudioDevice::Buffers::Long);
    sound.Stop();
    EXPECT_FALSE(device.IsOpen());
    device.WaitIdle();
    int rate = 0, channels = 0;
    Uint16 sampleFormat = 0;
    EXPECT_EQ(device.Mixer().QueryFormat(&rate, &sampleFormat, &channels), 0);

    // The next movie opens it again.
    EXPECT_TRUE(sound.Format());
    EXPECT_EQ(device.Opens(), 2u);
}

// The wave sounds and a movie share the one device: a click while the movie plays does not start
// the silence that would close it under the movie.
TEST(MixerMovieSound, AClickDuringTheMovieDoesNotCloseTheDeviceUnderIt) {
    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    AudioDevice device{loop};
    MixerMovieSound movie{device};
    MixerSoundPlayer effects{device};

    ASSERT_TRUE(movie.Format());
    movie.Start([](std::uint8_t* out, std::size_t wanted) {
        std::memset(out, 0, wanted);
        return wanted;
    });
    effects.Play(std::filesystem::path(std::getenv("ALTAVEX_INSTALL_DIR")) / "res" / "click1.wav", PlayMode::Sync);
    clock.Advance(60000);
    loop.RunDueTimers();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.Opens(), 1u);
}

}  // namespace
}  // namespace altavex
