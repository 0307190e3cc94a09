// The video player: one movie at a time, inside a rectangle of a screen.
//
// Its callers always go through the same three steps: OpenMovie places the video window over the
// owner, PlayUntilDone runs the movie and waits inside the call until the movie has ended or a
// left click skipped it, and CloseMovie takes everything down again. A caller goes through all
// three whatever OpenMovie answered; after a failed open, PlayUntilDone returns at once.
//
// A still of the movie's first picture, where the installation has one at the window's size, is
// on the screen as soon as OpenMovie places the window, and stays until the decoder's first
// picture replaces it. When the decoders are not loaded yet, OpenMovie waits for them with the
// event loop running, its window showing the still, or dark.
//
// While a movie plays the event loop keeps running (the caller's timers tick on) and sleeps until
// the next picture is due, the decoder has something new, or the player does something. Pictures
// follow the movie's sound, played on the front end's sound device; a movie without sound, a
// front end without a sound device, or a sound FFmpeg cannot convert for the device plays
// silently with its pictures at their own times, counted from the movie's start. A picture found late by more
// than a frame interval is dropped when the next one is due already.
#pragma once

#include "movies/decoded_movie.h"
#include "movies/movie_sound.h"
#include "platform/gui.h"
#include "platform/sound.h"
#include "platform/widget.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace altavex {

struct VideoPlayerServices {
    Gui& gui;
    // The front end's sounds: one still playing when a movie opens is stopped.
    SoundPlayer& effects;
    // The movie's sound and clock; null: the sound is left out and the program's clock is used.
    MovieSound* sound = nullptr;
    // A modal message with the exclamation icon and the title "Korvane".
    std::function<void(const std::string& text)> warn;
    // Where the decoders come from; null: no movie can be opened.
    MovieDecoders* decoders = nullptr;
    // The stills of the movies' first pictures: "logo.bmp" for any movie named logo.mpg.
    std::filesystem::path stills{};
};

// How the last movie went: pictures shown and dropped, and the largest lateness of a shown one.
struct MovieFigures {
    int shown = 0;
    int dropped = 0;
    double largestLatenessMs = 0;
};

class VideoPlayer {
public:
    explicit VideoPlayer(VideoPlayerServices services);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Opens `path` (named the front end's way, "dir\movies\logo.mpg") and places its video window
    // at left, top of `owner`, width x height in size; a zero width or height keeps the movie's
    // own size. False after a failure, which has been shown to the player.
    bool OpenMovie(Widget& owner, const std::string& path, std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height);
    // Runs the open movie until it ends, or until a left button pressed during it is released.
    void PlayUntilDone();
    // Stops the movie, takes its window down and gives the keyboard back to the background window.
    void CloseMovie();

    bool MovieOpen() const { return playback_ != nullptr; }
    // The video window on the canvas while a movie is open.
    std::optional<Rect> VideoArea() const;
    bool PointerHidden() const { return pointerHidden_; }
    const MovieFigures& Figures() const { return figures_; }

    // The failure message: the step, two carriage returns and what must be installed.
    static std::string FailureText(const std::string& step);

private:
    struct Playback;
    void Fail(const std::string& step);
    // Makes the picture's pixels (the still, else black) and places the video window.
    bool Place(Widget& owner, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
               const Image& still);
    Image Still(const std::string& path, std::int32_t width, std::int32_t height) const;
    void SetPointerHidden(bool hidden);

    VideoPlayerServices services_;
    std::shared_ptr<Playback> playback_;
    MovieFigures figures_;
    bool pointerHidden_ = false;
};

}  // namespace altavex
