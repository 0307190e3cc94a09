// Wave sounds: one at a time, so starting a sound stops the one still playing. A synchronous
// play returns when the sound has ended; handlers and timers wait for it.
#pragma once

#include "platform/audio_device.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace altavex {

// The ends of the mixer's channels, a signal of its own for each: the end of one channel's sound
// never wakes a wait on another, and starting a sound forgets only its own channel's earlier
// ends. SDL_mixer's audio thread reports the ends; the thread that started the sound waits.
class ChannelStops {
public:
    explicit ChannelStops(int channels);
    int Channels() const { return count_; }
    // A new sound on `channel`: its earlier ends no longer count.
    void Arm(int channel);
    // The sound on `channel` ended or was halted. A channel out of range is ignored.
    void Stopped(int channel);
    // Whether `channel` has stopped since it was armed; never waits.
    bool HasStopped(int channel) const;
    // Sleeps until `channel` has stopped since it was armed, or until `limit` has passed (a guard
    // against a device that stalls, never a poll); true when it stopped.
    bool WaitStopped(int channel, std::chrono::milliseconds limit);

private:
    struct Channel {
        mutable std::mutex mutex;
        std::condition_variable stopped;
        bool hasStopped = false;
    };
    Channel* At(int channel) const;

    int count_;
    std::unique_ptr<Channel[]> channels_;
};

enum class PlayMode { Async, Sync };

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::filesystem::path& file, PlayMode mode) = 0;
    // Stops the sound playing now, if any (before a movie, for example).
    virtual void Stop() = 0;
};

// SDL_mixer on one channel of the shared device, which each sound opens when it is closed. When
// no audio device can be opened (not even SDL's dummy one), the program stays silent and
// everything else goes on.
class MixerSoundPlayer final : public SoundPlayer {
public:
    explicit MixerSoundPlayer(AudioDevice& device);
    ~MixerSoundPlayer() override;
    void Play(const std::filesystem::path& file, PlayMode mode) override;
    void Stop() override;
    // Whether the device is open now (it is after a sound, until the silence closes it).
    bool HasAudio() const { return device_.IsOpen(); }

private:
    // Opens the device when it is closed and sets the mixer up after each open.
    bool Ready();
    Mix_Chunk* Load(const std::filesystem::path& file);
    void ForgetChunks();
    // How long `chunk` plays, from its length and the device's format.
    std::chrono::milliseconds Length(const Mix_Chunk& chunk) const;

    AudioDevice& device_;
    std::uint64_t setUpAt_ = 0;  // the device's open the mixer was set up for
    ChannelStops stops_{1};
    // Loaded sounds are converted to the device's format: they outlive a close and are kept while
    // the device opens with that format again.
    std::optional<DeviceFormat> chunksFormat_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

// Test double: remembers what was played and how, and plays nothing.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Played {
        std::string name;  // file name only, e.g. "click1.wav"
        PlayMode mode;
        bool operator==(const Played&) const = default;
    };
    void Play(const std::filesystem::path& file, PlayMode mode) override {
        played.push_back({file.filename().string(), mode});
    }
    void Stop() override { ++stops; }
    std::size_t Count(const std::string& name) const;
    std::vector<Played> played;
    int stops = 0;
};

}  // namespace altavex
