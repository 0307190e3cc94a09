// The video player's view of a movie being decoded, and of where its decoders come from.
//
// The decoder itself (movies/movie_decoder.h, on FFmpeg's libraries) lives in a module of its
// own, loaded when the program starts but off its path (movies/decoder_module.h): the program
// does not wait for the decoding libraries before its first picture, and a start that plays no
// movie never needs them. Tests and tools that link the decoder take it through
// movies/ffmpeg_movie.h instead. Both ends are built by the same compiler from these headers.
#pragma once

#include "movies/movie_decoder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace altavex {

class EventLoop;

// A movie opened for decoding; each member runs on the thread named for it in MovieDecoder.
class DecodedMovie {
public:
    virtual ~DecodedMovie() = default;

    virtual bool HasVideo() const = 0;
    virtual bool HasAudio() const = 0;
    virtual int VideoWidth() const = 0;
    virtual int VideoHeight() const = 0;
    virtual double FrameIntervalMs() const = 0;
    virtual std::int64_t AudioStartMs() const = 0;
    virtual bool SetOutputSize(int width, int height) = 0;
    virtual void Start(std::optional<SampleFormat> sound, std::function<void()> frameReady) = 0;
    virtual bool PlaysSound() const = 0;
    virtual void Stop() = 0;

    virtual std::optional<std::int64_t> NextFramePts() = 0;
    virtual std::optional<MovieFrame> TakeFrame() = 0;
    virtual bool DrawFrame(const MovieFrame& frame, std::uint8_t* pixels, int pitch) = 0;
    virtual bool PicturesEnded() = 0;
    virtual bool SoundEnded() = 0;

    virtual std::size_t ReadSamples(std::uint8_t* out, std::size_t bytes) = 0;
};

// Where the video player gets its decoders. Used on the user-interface thread only.
class MovieDecoders {
public:
    virtual ~MovieDecoders() = default;
    // Whether Open answers without waiting: the decoding code is there, or known to be missing.
    virtual bool Ready() const = 0;
    // Runs `then` on `loop`'s thread, posted, once Ready; at the next round of the loop when it is
    // already.
    virtual void WhenReady(EventLoop& loop, std::function<void()> then) = 0;
    // The movie in `file`, or nothing with `error` saying why: the file cannot be played, or the
    // decoding code is missing. Waits for the decoding code when it is not Ready yet.
    virtual std::unique_ptr<DecodedMovie> Open(const std::filesystem::path& file, std::string& error) = 0;
};

// The entry of the decoder module: the movie in `file`, or null with `error` saying why. The
// name carries the interface's version, so a module of another version is not taken.
using OpenDecodedMovieFunction = DecodedMovie* (*)(const std::filesystem::path& file, std::string& error);
inline constexpr const char* kDecoderModuleEntry = "altavex_open_decoded_movie_v2";

}  // namespace altavex
