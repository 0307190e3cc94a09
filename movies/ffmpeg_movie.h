// The decoder on FFmpeg's libraries behind the player's interface: what the decoder module
// hands out, and what tests and benchmarks that link the decoder use directly.
#pragma once

#include "movies/decoded_movie.h"

namespace altavex {

// The movie in `file`, or nothing with `error` saying why.
std::unique_ptr<DecodedMovie> OpenFfmpegMovie(const std::filesystem::path& file, std::string& error);

// Decoders linked into the program: always ready.
class LinkedDecoders final : public MovieDecoders {
public:
    bool Ready() const override { return true; }
    void WhenReady(EventLoop& loop, std::function<void()> then) override;
    std::unique_ptr<DecodedMovie> Open(const std::filesystem::path& file, std::string& error) override {
        return OpenFfmpegMovie(file, error);
    }
};

}  // namespace altavex
