// Wave sounds: one at a time, so starting a sound stops the one still playing. A synchronous
// play returns when the sound has ended; handlers and timers wait for it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace altavex {

enum class PlayMode { Async, Sync };

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::filesystem::path& file, PlayMode mode) = 0;
    // Stops the sound playing now, if any (before a movie, for example).
    virtual void Stop() = 0;
};

// SDL_mixer on one channel. When no audio device can be opened (not even SDL's dummy one), the
// program stays silent and everything else goes on.
class MixerSoundPlayer final : public SoundPlayer {
public:
    MixerSoundPlayer();
    ~MixerSoundPlayer() override;
    void Play(const std::filesystem::path& file, PlayMode mode) override;
    void Stop() override;
    bool HasAudio() const { return open_; }

private:
    Mix_Chunk* Load(const std::filesystem::path& file);
    bool open_ = false;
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
