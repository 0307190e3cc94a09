// The real sound layer on SDL's dummy audio driver: one sound at a time, and a synchronous play
// that returns only when its sound has ended. The channels' end signals on their own.
#include "platform/sound.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

TEST(MixerSoundPlayer, SynchronousPlayWaitsForTheEndAndANewSoundStopsTheOldOne) {
    MixerSoundPlayer sound;
    ASSERT_TRUE(sound.HasAudio()) << "the dummy audio driver should always open";
    const auto shortTone = WriteTone("altavex-short.wav", 80);
    const auto longTone = WriteTone("altavex-long.wav", 3000);

    sound.Play(longTone, PlayMode::Async);
    EXPECT_TRUE(Mix_Playing(0));
    sound.Play(shortTone, PlayMode::Sync);  // stops the long one, then plays to its end
    EXPECT_FALSE(Mix_Playing(0));

    sound.Play(longTone, PlayMode::Async);
    sound.Stop();
    EXPECT_FALSE(Mix_Playing(0));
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

TEST(MixerSoundPlayer, AMissingSoundIsSilentAndHarmless) {
    MixerSoundPlayer sound;
    sound.Play("/nonexistent/click1.wav", PlayMode::Sync);
    EXPECT_FALSE(Mix_Playing(0));
}

}  // namespace
}  // namespace altavex
