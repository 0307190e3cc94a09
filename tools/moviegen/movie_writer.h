// Hands painted pictures and a sound file to FFmpeg's encoder (the ffmpeg program), which writes
// an MPEG-1 program stream: MPEG-1 pictures with MP2 sound, the format of the installation.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace altavex::moviegen {

struct MovieSpec {
    std::filesystem::path file;
    int width = 640, height = 480;
    int framesPerSecond = 25;
    int videoKbps = 1500;
    std::optional<std::filesystem::path> sound;  // a WAV file; the movie is cut to the pictures
};

class MovieWriter {
public:
    // Starts the encoder; throws std::runtime_error when it cannot.
    MovieWriter(const std::string& ffmpeg, const MovieSpec& movie);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // One picture, the movie's size; converted to the encoder's input as needed.
    void Frame(SDL_Surface* picture);
    // Waits for the encoder; throws when it failed.
    void Finish();

private:
    MovieSpec movie_;
    int pipe_ = -1;
    int pid_ = -1;
    SDL_Surface* staging_ = nullptr;  // ARGB8888, the movie's size
};

}  // namespace altavex::moviegen
