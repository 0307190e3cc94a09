// The real sound layer on SDL's dummy audio driver: one sound at a time, and a synchronous play
// that returns only when its sound has ended; the device opened by the first sound and closed
// after the silence, on a clock the test advances. The channels' end signals on their own.
#include "platform/audio_device.h"
#include "platform/event_loop.h"
#include "platform/event_source.h"
#include "platform/mixer_library.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace altavex {
namespace {

// A quiet tone of `ms` milliseconds as a 16-bit mono WAV file.
std::filesystem::path WriteTone(const std::string& name, int ms) {
    const auto file = std::filesystem::temp_directory_path() / name;
    const std::uint32_t rate = 22050, samples = rate * ms / 1000, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 20) % 2 ? 800 : -800));
    return file;
}

// The dummy driver takes samples in real time, a buffer at a time: a sound ends when its last
// samples are handed over, up to one buffer before they would be heard. A synchronous play of
// 80 ms that returns sooner than this did not wait.
// The process's mixer, loaded here if no sound has loaded it yet.
const MixerFunctions& Mixer() {
    const MixerFunctions* mixer = MixerLibrary::Process().Get();
    if (!mixer) throw std::runtime_error("SDL_mixer does not load");
    return *mixer;
}

constexpr std::chrono::milliseconds kWaitedFor80Ms{80 - AudioDevice::kBufferFrames * 1000 / AudioDevice::kRate - 1};

class SoundTest : public ::testing::Test {
protected:
    // Moves the loop's clock on and runs the timers that came due.
    void Advance(std::uint64_t ms) {
        clock.Advance(ms);
        loop.RunDueTimers();
    }
    // Whether SDL_mixer has a device open, once a close under way has finished.
    bool MixerOpen() {
        device.WaitIdle();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        return Mixer().QueryFormat(&rate, &format, &channels) != 0;
    }

    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    AudioDevice device{loop};
    MixerSoundPlayer sound{device};
};

TEST_F(SoundTest, SynchronousPlayWaitsForTheEndAndANewSoundStopsTheOldOne) {
    const auto shortTone = WriteTone("altavex-short.wav", 80);
    const auto longTone = WriteTone("altavex-long.wav", 3000);

    sound.Play(longTone, PlayMode::Async);
    ASSERT_TRUE(sound.HasAudio()) << "the dummy audio driver should always open";
    EXPECT_TRUE(Mixer().Playing(0));
    const auto started = std::chrono::steady_clock::now();
    sound.Play(shortTone, PlayMode::Sync);  // stops the long one, then plays to its end
    EXPECT_FALSE(Mixer().Playing(0));
    EXPECT_GE(std::chrono::steady_clock::now() - started, kWaitedFor80Ms);

    sound.Play(longTone, PlayMode::Async);
    sound.Stop();
    EXPECT_FALSE(Mixer().Playing(0));
    std::filesystem::remove(shortTone);
    std::filesystem::remove(longTone);
}

// The end of one channel's sound is that channel's alone: it neither answers a look or a wait on
// another channel, nor is it forgotten when another channel starts a sound or is waited on.
TEST(ChannelStops, OneChannelsEndNeitherReleasesNorDisturbsAnother) {
    ChannelStops stops(3);
    for (int channel = 0; channel < 3; ++channel) stops.Arm(channel);
    stops.Stopped(0);
    EXPECT_TRUE(stops.HasStopped(0));
    EXPECT_FALSE(stops.HasStopped(1));
    EXPECT_FALSE(stops.WaitStopped(1, std::chrono::milliseconds(0)));
    stops.Arm(1);
    stops.Arm(2);
    EXPECT_TRUE(stops.HasStopped(0));
    EXPECT_TRUE(stops.WaitStopped(0, std::chrono::milliseconds(0)));
    stops.Stopped(7);   // a channel the mixer does not have
    stops.Stopped(-1);  // nor this
    EXPECT_FALSE(stops.HasStopped(1));
    EXPECT_FALSE(stops.HasStopped(2));
    // A new sound on channel 0 forgets its end.
    stops.Arm(0);
    EXPECT_FALSE(stops.HasStopped(0));
}

// A thread that waits for channel 1 sleeps through channel 0's ends (reported from another
// thread, as the mixer's does) and wakes at its own.
TEST(ChannelStops, AWaitForOneChannelWakesOnlyAtItsOwnEnd) {
    ChannelStops stops(2);
    stops.Arm(0);
    stops.Arm(1);
    std::atomic<bool> ownEndSent = false;
    bool woke = false, ownEndSentWhenWoken = false;
    std::thread waiter([&] {
        woke = stops.WaitStopped(1, std::chrono::seconds(20));  // the limit only guards a failure
        ownEndSentWhenWoken = ownEndSent;
    });
    std::thread mixer([&] {
        for (int i = 0; i < 100; ++i) stops.Stopped(0);
        ownEndSent = true;
        stops.Stopped(1);
    });
    mixer.join();
    waiter.join();
    EXPECT_TRUE(woke);
    EXPECT_TRUE(ownEndSentWhenWoken);
    EXPECT_TRUE(stops.HasStopped(0));
}

TEST_F(SoundTest, AMissingSoundIsSilentAndHarmless) {
    sound.Play("/nonexistent/click1.wav", PlayMode::Sync);
    EXPECT_FALSE(Mixer().Playing(0));
}

// The device is opened by the first sound, not before; the silence after the sound's end closes
// it, with the only timer there was; the next sound opens it again and a synchronous play there
// still waits for its end.
TEST_F(SoundTest, TheFirstSoundOpensTheDeviceAndTheSilenceAfterItClosesIt) {
    const auto tone = WriteTone("altavex-tone.wav", 80);
    EXPECT_FALSE(MixerOpen());
    EXPECT_EQ(loop.RunningTimerCount(), 0u);
    Advance(60000);
    EXPECT_FALSE(MixerOpen());

    sound.Play(tone, PlayMode::Sync);
    EXPECT_TRUE(MixerOpen());
    EXPECT_EQ(loop.RunningTimerCount(), 1u);
    Advance(80 + AudioDevice::kSilenceMs - 1);
    EXPECT_TRUE(device.IsOpen());
    Advance(1);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(MixerOpen());
    EXPECT_EQ(loop.RunningTimerCount(), 0u);

    for (int round = 2; round <= 3; ++round) {
        const auto started = std::chrono::steady_clock::now();
        sound.Play(tone, PlayMode::Sync);
        EXPECT_GE(std::chrono::steady_clock::now() - started, kWaitedFor80Ms) << "round " << round;
        EXPECT_FALSE(Mixer().Playing(0));
        EXPECT_EQ(device.Opens(), static_cast<std::uint64_t>(round));
        Advance(80 + AudioDevice::kSilenceMs);
        EXPECT_FALSE(MixerOpen()) << "round " << round;
    }
    std::filesystem::remove(tone);
}

// The silence is counted from the end of the last sound, not from its start; a sound that is still
// heard when the silence should begin (the device fell behind) keeps the device open; a stopped one
// does not. A new sound moves the silence on.
TEST_F(SoundTest, TheSilenceCountsFromTheEndOfTheLastSound) {
    const auto tone = WriteTone("altavex-three-seconds.wav", 3000);
    sound.Play(tone, PlayMode::Async);
    Advance(3000 + AudioDevice::kSilenceMs - 1);
    EXPECT_TRUE(device.IsOpen());
    // On this clock the tone has ended long ago; on the device it is still being heard.
    Advance(1);
    EXPECT_TRUE(device.IsOpen());
    sound.Stop();
    Advance(AudioDevice::kSilenceMs);
    EXPECT_FALSE(MixerOpen());

    sound.Play(tone, PlayMode::Async);
    sound.Stop();
    Advance(1500);
    sound.Play(tone, PlayMode::Async);  // the first one's silence no longer counts
    sound.Stop();
    Advance(3000 + AudioDevice::kSilenceMs - 1);
    EXPECT_TRUE(device.IsOpen());
    Advance(1);
    EXPECT_FALSE(MixerOpen());
    std::filesystem::remove(tone);
}

// Held, the device stays open through any silence; released, the silence closes it. A release
// without a hold changes nothing.
TEST_F(SoundTest, AHeldDeviceStaysOpenUntilReleased) {
    ASSERT_TRUE(device.Open());
    device.Hold();
    device.Hold();
    EXPECT_EQ(loop.RunningTimerCount(), 0u);
    Advance(60000);
    device.Release();
    Advance(60000);
    EXPECT_TRUE(device.IsOpen());
    device.Release();
    device.Release();
    Advance(AudioDevice::kSilenceMs - 1);
    EXPECT_TRUE(device.IsOpen());
    Advance(1);
    EXPECT_FALSE(MixerOpen());
}

// A movie's sound opens the device with long buffers, and its last release closes the device at
// once, so the next click finds short ones. A silent device open with short buffers is opened
// again with long ones; one that is playing a sound keeps them.
TEST_F(SoundTest, LongBuffersAreForTheHolderAloneAndGoWithIt) {
    ASSERT_TRUE(device.Open(AudioDevice::Buffers::Long));
    EXPECT_EQ(device.OpenBuffers(), AudioDevice::Buffers::Long);
    device.Hold();
    EXPECT_TRUE(device.Open());  // a click during the movie plays on the open device
    EXPECT_EQ(device.OpenBuffers(), AudioDevice::Buffers::Long);
    device.Release();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(MixerOpen());
    EXPECT_EQ(loop.RunningTimerCount(), 0u);

    ASSERT_TRUE(device.Open());
    EXPECT_EQ(device.OpenBuffers(), AudioDevice::Buffers::Short);
    const std::uint64_t opens = device.Opens();
    ASSERT_TRUE(device.Open(AudioDevice::Buffers::Long));
    EXPECT_EQ(device.OpenBuffers(), AudioDevice::Buffers::Long);
    EXPECT_EQ(device.Opens(), opens + 1);
    device.Hold();
    device.Release();
    EXPECT_FALSE(MixerOpen());

    const auto tone = WriteTone("altavex-long-buffers.wav", 3000);
    sound.Play(tone, PlayMode::Async);
    ASSERT_TRUE(device.Open(AudioDevice::Buffers::Long));
    EXPECT_EQ(device.OpenBuffers(), AudioDevice::Buffers::Short);
    EXPECT_TRUE(Mixer().Playing(-1) > 0);
    sound.Stop();
    std::filesystem::remove(tone);
}

// A mixer library that cannot be loaded is a missing sound device: the program stays silent, a
// synchronous play returns at once, and stderr says so once, however many sounds ask.
TEST(MixerLibrary, AMixerThatDoesNotLoadLeavesTheProgramSilent) {
    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    MixerLibrary missing("libaltavex-no-such-mixer.so.0");
    int opened = 0;
    const auto tone = WriteTone("altavex-unheard.wav", 3000);
    testing::internal::CaptureStderr();
    {
        AudioDevice device{loop, AudioDevice::kSilenceMs, missing};
        device.OnOpened([&opened] { ++opened; });
        MixerSoundPlayer sound{device};
        const auto started = std::chrono::steady_clock::now();
        sound.Play(tone, PlayMode::Sync);
        sound.Play(tone, PlayMode::Async);
        sound.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000)) << "waited for an unheard sound";
        EXPECT_FALSE(sound.HasAudio());
        EXPECT_FALSE(device.Open());
        EXPECT_EQ(loop.RunningTimerCount(), 0u);
        clock.Advance(60000);
        loop.RunDueTimers();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no sound mixer"), std::string::npos) << said;
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(missing.Get(), nullptr);
    std::filesystem::remove(tone);
}

}  // namespace
}  // namespace altavex
