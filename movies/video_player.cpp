#include "movies/video_player.h"

#include "base/file_names.h"
#include "platform/first_frame.h"
#include "platform/image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace altavex {

namespace {

// While the sound plays on after the last picture, the end is looked for this often.
constexpr std::uint64_t kEndCheckMs = 50;

// FFmpeg's fast converters write rows that start on 16-byte boundaries; a copy's rows start on
// whole cache lines.
constexpr std::uintptr_t kConverterAlignment = 16;
constexpr int kCopyRowAlignment = 64;

// The video rectangle: the still, or black, until the first frame; then the frame on show, which
// the decoder converts straight into the canvas when all of the rectangle is drawn (every frame,
// as a rule). A part of it drawn again (under a subtitle, say) comes from a copy converted once
// per frame, as does a rectangle whose rows the converter cannot write in place.
class MoviePicture final : public Picture {
public:
    using Picture::Picture;

    // Shows `frame` from now on, converted by `decoder`, which outlives this picture; the frame
    // shown before goes back to the decoder's buffers.
    void ShowFrame(DecodedMovie& decoder, MovieFrame frame) {
        decoder_ = &decoder;
        frame_ = std::move(frame);
        copyCurrent_ = false;
        Invalidate();
    }
    bool Opaque() const override { return frame_.has_value() || Picture::Opaque(); }

protected:
    void Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const override {
        if (!frame_) {
            Picture::Draw(canvas, onCanvas, clip);
            return;
        }
        const bool whole = clip.x <= onCanvas.x && clip.y <= onCanvas.y &&
                           clip.x + clip.w >= onCanvas.x + onCanvas.w && clip.y + clip.h >= onCanvas.y + onCanvas.h &&
                           onCanvas.x >= 0 && onCanvas.y >= 0 && onCanvas.x + onCanvas.w <= canvas->w &&
                           onCanvas.y + onCanvas.h <= canvas->h;
        auto* at = static_cast<std::uint8_t*>(canvas->pixels) + static_cast<std::ptrdiff_t>(onCanvas.y) * canvas->pitch +
                   static_cast<std::ptrdiff_t>(onCanvas.x) * 4;
        if (whole && HasPictureLayout(canvas) && reinterpret_cast<std::uintptr_t>(at) % kConverterAlignment == 0 &&
            canvas->pitch % kConverterAlignment == 0) {
            decoder_->DrawFrame(*frame_, at, canvas->pitch);
            return;
        }
        SDL_Surface* copy = Copy(onCanvas.w, onCanvas.h);
        if (!copy) return;
        if (!copyCurrent_) {
            decoder_->DrawFrame(*frame_, static_cast<std::uint8_t*>(copy->pixels), copy->pitch);
            copyCurrent_ = true;
        }
        SDL_Rect cut{clip.x, clip.y, clip.w, clip.h};
        SDL_SetClipRect(canvas, &cut);
        SDL_Rect target{onCanvas.x, onCanvas.y, onCanvas.w, onCanvas.h};
        if (HasPictureLayout(canvas)) {
            // The copy's pixels are the canvas's as they are: row copies, not SDL's conversion
            // into a canvas without alpha.
            SDL_Rect shown{};
            if (SDL_IntersectRect(&target, &canvas->clip_rect, &shown)) {
                for (int row = shown.y; row < shown.y + shown.h; ++row) {
                    std::memcpy(static_cast<std::uint8_t*>(canvas->pixels) +
                                    static_cast<std::ptrdiff_t>(row) * canvas->pitch + shown.x * 4,
                                static_cast<const std::uint8_t*>(copy->pixels) +
                                    static_cast<std::ptrdiff_t>(row - target.y) * copy->pitch + (shown.x - target.x) * 4,
                                static_cast<std::size_t>(shown.w) * 4);
                }
            }
        } else {
            SDL_BlitSurface(copy, nullptr, canvas, &target);
        }
        SDL_SetClipRect(canvas, nullptr);
    }

private:
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    struct FreeAligned {
        void operator()(std::uint8_t* pixels) const { std::free(pixels); }
    };

    SDL_Surface* Copy(int width, int height) const {
        if (copy_ && copy_->w == width && copy_->h == height) return copy_.get();
        copy_.reset();
        const int pitch = (width * 4 + kCopyRowAlignment - 1) / kCopyRowAlignment * kCopyRowAlignment;
        copyPixels_.reset(static_cast<std::uint8_t*>(
            std::aligned_alloc(kCopyRowAlignment, static_cast<std::size_t>(pitch) * std::max(height, 1))));
        if (!copyPixels_) return nullptr;
        copy_.reset(
            SDL_CreateRGBSurfaceWithFormatFrom(copyPixels_.get(), width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
        if (copy_) SDL_SetSurfaceBlendMode(copy_.get(), SDL_BLENDMODE_NONE);
        copyCurrent_ = false;
        return copy_.get();
    }

    DecodedMovie* decoder_ = nullptr;
    std::optional<MovieFrame> frame_;
    mutable std::unique_ptr<std::uint8_t, FreeAligned> copyPixels_;
    mutable std::unique_ptr<SDL_Surface, FreeSurface> copy_;
    mutable bool copyCurrent_ = false;
};

}  // namespace

// One open movie: its decoder, its window and the state of its playing. Work the decoder hands
// over is posted with a weak reference, so what arrives after the movie was closed is dropped.
struct VideoPlayer::Playback {
    Playback(VideoPlayer& player, Gui& gui)
        : player(player),
          gui(gui),
          window(gui, {0, 0, Gui::kCanvasWidth, Gui::kCanvasHeight}),
          picture(&window),
          frameTimer(gui.loop(), [this] { OnFrameDue(); }),
          endTimer(gui.loop(), [this] { OnEndDue(); }) {}
    ~Playback() {
        if (soundStarted) player.services_.sound->Stop();
        if (decoder) decoder->Stop();
    }

    std::uint64_t LoopNow() const { return gui.loop().clock().NowMs(); }
    double MovieNowMs();
    void OnDecoded();
    void ScheduleFrame();
    void OnFrameDue();
    void Present(MovieFrame frame);
    void OnEndDue();
    void OnMouseMove(const MouseArgs& args, const Widget& source);

    VideoPlayer& player;
    Gui& gui;
    std::string path;  // as the caller named it, for the log
    std::unique_ptr<DecodedMovie> decoder;
    TopWindow window;      // the whole canvas, so that a click anywhere reaches the player
    MoviePicture picture;  // the video rectangle
    Image surface;     // the still of the first picture, or black, until the first frame
    Timer frameTimer, endTimer;
    bool soundStarted = false;
    std::uint64_t startMs = 0;
    // Where the sound's clock was last read, and when on the program's clock: the movie goes on
    // from there once the sound has ended (or failed, or ended before it was ever read).
    double lastSoundMs = 0;
    std::uint64_t lastSoundAt = 0;
    std::int64_t lastShownPts = -1;
    bool shownAny = false;
    bool started = false;
    bool completed = false;
    bool pressed = false, held = false;
};

double VideoPlayer::Playback::MovieNowMs() {
    const std::uint64_t now = LoopNow();
    if (soundStarted) {
        if (!decoder->SoundEnded()) {
            lastSoundMs = decoder->AudioStartMs() + player.services_.sound->HeardMs();
            lastSoundAt = now;
            return lastSoundMs;
        }
        // The sound has run out: go on from where it ended on the program's clock.
        return lastSoundMs + static_cast<double>(now - lastSoundAt);
    }
    return static_cast<double>(now - startMs);
}

void VideoPlayer::Playback::OnDecoded() {
    if (!completed) ScheduleFrame();
}

void VideoPlayer::Playback::ScheduleFrame() {
    if (frameTimer.Running() || endTimer.Running()) return;
    const auto pts = decoder->NextFramePts();
    if (!pts) {
        if (decoder->PicturesEnded()) {
            // The last picture stays up for its frame interval, and the sound is heard to its end.
            const double end = lastShownPts < 0 ? 0.0 : lastShownPts + decoder->FrameIntervalMs();
            const double wait = std::max(0.0, end - MovieNowMs());
            endTimer.StartOnceAt(LoopNow() + static_cast<std::uint64_t>(std::ceil(wait)));
        }
        return;
    }
    // The first picture goes up as soon as it is decoded: the sound's clock stands at 0 until the
    // device has taken a buffer or two, and the picture would wait for it.
    const double wait = shownAny ? std::max(0.0, static_cast<double>(*pts) - MovieNowMs()) : 0.0;
    frameTimer.StartOnceAt(LoopNow() + static_cast<std::uint64_t>(std::ceil(wait)));
}

void VideoPlayer::Playback::OnFrameDue() {
    const double now = MovieNowMs();
    const auto pts = decoder->NextFramePts();
    if (!pts) return;
    // The sound's clock and the program's may differ by a millisecond: early frames wait.
    if (shownAny && *pts - now >= 1.0) {
        ScheduleFrame();
        return;
    }
    auto frame = decoder->TakeFrame();
    const double interval = decoder->FrameIntervalMs();
    for (;;) {
        const auto next = decoder->NextFramePts();
        if (now - frame->ptsMs <= interval || !next || *next > now) break;
        frame = decoder->TakeFrame();
        ++player.figures_.dropped;
    }
    const std::int64_t ptsMs = frame->ptsMs;
    Present(std::move(*frame));
    ReportFirstFrame(gui);  // the logo's first picture is the first screen of a normal start
    player.figures_.largestLatenessMs =
        std::max(player.figures_.largestLatenessMs, now - static_cast<double>(ptsMs));
    ++player.figures_.shown;
    lastShownPts = ptsMs;
    shownAny = true;
    ScheduleFrame();
}

void VideoPlayer::Playback::Present(MovieFrame frame) {
    if (frame.picture) picture.ShowFrame(*decoder, std::move(frame));
}

void VideoPlayer::Playback::OnEndDue() {
    MovieNowMs();  // keeps the sound's clock read while only the sound plays on
    if (!decoder->SoundEnded()) {
        endTimer.StartOnceAt(LoopNow() + kEndCheckMs);
        return;
    }
    completed = true;
}

void VideoPlayer::Playback::OnMouseMove(const MouseArgs& args, const Widget& source) {
    const Rect at = source.ScreenBounds();
    player.SetPointerHidden(picture.ScreenBounds().Contains(at.x + args.x, at.y + args.y));
}

VideoPlayer::VideoPlayer(VideoPlayerServices services) : services_(std::move(services)) {}

VideoPlayer::~VideoPlayer() {
    playback_.reset();
    SetPointerHidden(false);
}

std::string VideoPlayer::FailureText(const std::string& step) {
    return step + "\r\rDirectX6 & ActiveMovie must be installed";
}

void VideoPlayer::Fail(const std::string& step) {
    playback_.reset();
    if (services_.warn) services_.warn(FailureText(step));
}

bool VideoPlayer::OpenMovie(Widget& owner, const std::string& path, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height) {
    services_.effects.Stop();
    playback_.reset();

    playback_ = std::make_shared<Playback>(*this, services_.gui);
    Playback& p = *playback_;

    p.path = path;
    // Where the caller gives the size, the window goes up before the decoder opens: with the still
    // of the first picture, that is the movie's first picture on the screen.
    const bool placed = width > 0 && height > 0;
    if (placed) {
        const Image still = Still(path, width, height);
        if (!Place(owner, left, top, width, height, still)) return false;
        if (still) {
            services_.gui.RedrawIfDirty();
            ReportFirstFrame(services_.gui);
        }
    }

    std::string why = "no movie decoder";
    if (services_.decoders && !services_.decoders->Ready()) {
        // Not a frozen window: the loop runs on while the decoders load, and sleeps until they are.
        MovieDecoders& decoders = *services_.decoders;
        decoders.WhenReady(services_.gui.loop(), [] {});
        const auto ready = [&decoders] { return decoders.Ready(); };
        if (placed) {
            services_.gui.RunModal(p.window, ready);
        } else {
            services_.gui.loop().RunUntil(ready);
        }
    }
    if (services_.decoders) p.decoder = services_.decoders->Open(NativePath(path), why);
    if (!p.decoder) {
        std::fprintf(stderr, "Altavex: cannot play %s: %s\n", path.c_str(), why.c_str());
        Fail("Could not open " + path);
        return false;
    }

    if (!placed) {
        if (width == 0 || height == 0) {
            width = p.decoder->VideoWidth();
            height = p.decoder->VideoHeight();
        }
        if (width < 0 || height < 0) {
            Fail("Could not set VideoWindow parameters");
            return false;
        }
        if (!Place(owner, left, top, width, height, nullptr)) return false;
    }
    if (!p.decoder->SetOutputSize(std::max(width, 1), std::max(height, 1))) {
        Fail("Could not set VideoWindow parameters");
        return false;
    }
    return true;
}

Image VideoPlayer::Still(const std::string& path, std::int32_t width, std::int32_t height) const {
    if (services_.stills.empty()) return nullptr;
    const std::filesystem::path movie = NativePath(path);
    std::error_code error;
    const std::filesystem::path file = services_.stills / movie.stem().replace_extension(".bmp");
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    // A BMP is read, not decoded; its pixels go to the picture as they are.
    SDL_Surface* loaded = LoadBmp32(file);
    if (!loaded) loaded = SDL_LoadBMP(file.c_str());
    if (!loaded) return nullptr;
    Image still = std::make_shared<ImageData>(loaded);
    // A still of another size is not the picture the movie starts with.
    if (loaded->w != width || loaded->h != height) return nullptr;
    SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE);
    return still;
}

bool VideoPlayer::Place(Widget& owner, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                        const Image& still) {
    Playback& p = *playback_;
    SDL_Surface* from = still ? still->surface() : nullptr;
    if (from && from->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // The build's stills are read in the picture's own format: the still's pixels are the
        // picture's until the decoder's first picture takes their place. (Every fresh
        // picture-sized buffer costs a few milliseconds of page faults before the first picture.)
        p.surface = still;
    } else {
        SDL_Surface* pixels =
            SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!pixels) {
            Fail("Could not obtain IVideoWindow interface");
            return false;
        }
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        if (from) {
            SDL_BlitSurface(from, nullptr, pixels, nullptr);
        } else {
            SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
        }
        p.surface = std::make_shared<ImageData>(pixels);
    }

    const Rect ownerArea = owner.ScreenBounds();
    p.picture.SetBounds({ownerArea.x + left, ownerArea.y + top, width, height});
    p.picture.SetPicture(p.surface);
    for (Widget* w : {static_cast<Widget*>(&p.window), static_cast<Widget*>(&p.picture)}) {
        w->onMouseMove = [&p, w](const MouseArgs& args) { p.OnMouseMove(args, *w); };
        w->onMouseDown = [&p](const MouseArgs& args) {
            if (args.button == MouseButton::Left) p.pressed = p.held = true;
        };
        w->onMouseUp = [&p](const MouseArgs& args) {
            if (args.button == MouseButton::Left) p.held = false;
        };
    }
    services_.gui.AddWindow(&p.window);
    services_.gui.RaiseWindow(&p.window);
    p.window.Show();
    return true;
}

void VideoPlayer::PlayUntilDone() {
    if (!playback_ || playback_->started) return;
    Playback& p = *playback_;
    p.started = true;
    figures_ = {};

    std::weak_ptr<Playback> weak = playback_;
    EventLoop& loop = services_.gui.loop();
    auto decoded = [&loop, weak] {
        loop.Post([weak] {
            if (auto playback = weak.lock()) playback->OnDecoded();
        });
    };
    std::optional<SampleFormat> format;
    if (services_.sound && p.decoder->HasAudio()) format = services_.sound->Format();
    p.decoder->Start(format, decoded);
    p.startMs = p.lastSoundAt = p.LoopNow();
    if (format && !p.decoder->PlaysSound()) {
        // The sound is no reason to miss the movie: its pictures keep their own times.
        std::fprintf(stderr, "Altavex: the sound of %s cannot be converted for the device; it plays silently\n",
                     p.path.c_str());
    }
    if (p.decoder->PlaysSound()) {
        DecodedMovie* decoder = p.decoder.get();
        services_.sound->Start(
            [decoder](std::uint8_t* out, std::size_t bytes) { return decoder->ReadSamples(out, bytes); });
        p.soundStarted = true;
    }
    // A movie over the whole canvas hides the pointer at once; a smaller one when it is entered.
    const Rect area = p.picture.ScreenBounds();
    SetPointerHidden(area.x <= 0 && area.y <= 0 && area.x + area.w >= Gui::kCanvasWidth &&
                     area.y + area.h >= Gui::kCanvasHeight);
    // A press begun before the movie started does not count: only presses seen from here on do.
    p.pressed = p.held = false;
    p.ScheduleFrame();
    services_.gui.RunModal(p.window, [&p] { return p.completed || (p.pressed && !p.held); });
    p.frameTimer.Stop();
    p.endTimer.Stop();
    if (std::getenv("ALTAVEX_MOVIE_FIGURES")) {
        std::fprintf(stderr, "movie figures: shown %d, dropped %d, largest lateness %.1f ms\n", figures_.shown,
                     figures_.dropped, figures_.largestLatenessMs);
    }
}

void VideoPlayer::CloseMovie() {
    playback_.reset();
    SetPointerHidden(false);
    services_.gui.SetFocus(nullptr);  // keys go to the background window again
}

std::optional<Rect> VideoPlayer::VideoArea() const {
    if (!playback_) return std::nullopt;
    return playback_->picture.ScreenBounds();
}

void VideoPlayer::SetPointerHidden(bool hidden) {
    if (hidden == pointerHidden_) return;
    pointerHidden_ = hidden;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace altavex
