// Where a movie's sound goes, and the clock its pictures follow: the sound device of the front
// end's own sounds, fed through SDL_mixer's music hook. What has been heard is counted from the
// samples the device has taken, less the device's own buffer. The device is opened when the
// movie asks for its format and held open while the sound plays.
#pragma once

#include "movies/movie_decoder.h"
#include "platform/audio_device.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace altavex {

class MovieSound {
public:
    using Pull = std::function<std::size_t(std::uint8_t* out, std::size_t bytes)>;
    virtual ~MovieSound() = default;
    // The device's sample format; nothing when there is no sound device.
    virtual std::optional<SampleFormat> Format() const = 0;
    // Starts taking samples from `pull`, which runs on the device's thread; silence fills gaps.
    virtual void Start(Pull pull) = 0;
    virtual void Stop() = 0;
    // Milliseconds of the movie's sound heard since Start.
    virtual double HeardMs() const = 0;
};

class MixerMovieSound final : public MovieSound {
public:
    explicit MixerMovieSound(AudioDevice& device) : device_(device) {}
    ~MixerMovieSound() override { Stop(); }
    MixerMovieSound(const MixerMovieSound&) = delete;
    MixerMovieSound& operator=(const MixerMovieSound&) = delete;
    // Opens the device when it is closed, with the long buffers of a sound that holds it (again
    // with them when it is open with short ones and silent).
    std::optional<SampleFormat> Format() const override;
    void Start(Pull pull) override;
    void Stop() override;
    double HeardMs() const override;

private:
    static void Hook(void* self, std::uint8_t* stream, int bytes);

    AudioDevice& device_;
    bool holding_ = false;  // between Start and Stop, on the event loop's thread
    mutable std::mutex mutex_;
    Pull pull_;
    SampleFormat format_;
    double bufferMs_ = 0;
    std::uint64_t takenBytes_ = 0;  // samples handed to the device before the last hand-over
    std::uint64_t lastBytes_ = 0;   // samples of the last hand-over
    std::chrono::steady_clock::time_point lastAt_{};
    bool running_ = false;
};

}  // namespace altavex
