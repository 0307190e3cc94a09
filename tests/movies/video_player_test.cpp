// The video player on small movies made at build time, with time simulated: the program's clock
// moves only when the event loop waits for a deadline, and a wait without one waits for the
// decoder's post. So no test sleeps, and the loop's waits can be counted.
#include "movies/video_player.h"

#include "movies/decoder_module.h"
#include "movies/ffmpeg_movie.h"
#include "platform/event_loop.h"
#include "platform/gui.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "sdl_video_environment.h"
#include "temp_dir.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace altavex {
namespace {

const std::string kMovies = ALTAVEX_TEST_MOVIE_DIR;

// Input at given times of the simulated clock; between them, time jumps to the loop's deadline.
class SimulatedTime final : public EventSource {
public:
    explicit SimulatedTime(ManualClock& clock) : clock_(clock) {}

    void At(std::uint64_t ms, InputEvent event) { input_.push_back({ms, std::move(event)}); }

    std::optional<InputEvent> WaitEvent(std::optional<std::uint64_t> deadline) override {
        ++waits;
        std::unique_lock lock(mutex_);
        if (woken_) {
            woken_ = false;
            return std::nullopt;
        }
        // Input comes at its time; a wait without a deadline waits for the decoder, which is
        // never late in simulated time.
        if (!input_.empty() && deadline && input_.front().first <= *deadline) {
            if (input_.front().first > clock_.NowMs()) clock_.Advance(input_.front().first - clock_.NowMs());
            InputEvent event = std::move(input_.front().second);
            input_.pop_front();
            return event;
        }
        if (deadline) {
            if (*deadline <= clock_.NowMs())
                ++waitsAlreadyDue;
            else
                clock_.Advance(*deadline - clock_.NowMs());
            return std::nullopt;
        }
        // Nothing to do until the decoder has something: wait for its post.
        if (!wake_.wait_for(lock, std::chrono::seconds(20), [this] { return woken_; })) {
            throw std::runtime_error("the loop waited for a post that never came");
        }
        woken_ = false;
        return std::nullopt;
    }
    std::optional<InputEvent> PollEvent() override {
        std::lock_guard lock(mutex_);
        if (input_.empty() || input_.front().first > clock_.NowMs()) return std::nullopt;
        InputEvent event = std::move(input_.front().second);
        input_.pop_front();
        return event;
    }
    void Wake() override {
        std::lock_guard lock(mutex_);
        woken_ = true;
        wake_.notify_all();
    }

    int waits = 0;
    int waitsAlreadyDue = 0;

private:
    ManualClock& clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    std::deque<std::pair<std::uint64_t, InputEvent>> input_;
};

// A sound device that hands out samples as the simulated clock goes, at `speed` times real time.
class SimulatedSound final : public MovieSound {
public:
    SimulatedSound(const ManualClock& clock, double speed, SampleFormat format = {SampleFormat::Kind::S16, 22050, 2},
                   std::uint64_t silentMs = 0)
        : clock_(clock), speed_(speed), format_(format), silentMs_(silentMs) {}
    std::optional<SampleFormat> Format() const override { return format_; }
    void Start(Pull pull) override {
        pull_ = std::move(pull);
        startMs_ = clock_.NowMs();
        started = true;
    }
    void Stop() override { pull_ = nullptr; }
    double HeardMs() const override {
        // A device's clock stands still until its first buffers have gone out (`silentMs`).
        const std::uint64_t since = clock_.NowMs() - startMs_;
        const double heard = since < silentMs_ ? 0.0 : since * speed_;
        // The device takes what it would have played by now.
        const auto due = static_cast<std::size_t>(heard * 22050 / 1000) * 4;
        std::vector<std::uint8_t> buffer(due > taken_ ? due - taken_ : 0);
        if (pull_ && !buffer.empty()) taken_ += pull_(buffer.data(), buffer.size());
        return heard;
    }
    mutable std::size_t taken_ = 0;
    bool started = false;

private:
    const ManualClock& clock_;
    double speed_;
    SampleFormat format_;
    std::uint64_t silentMs_;
    Pull pull_;
    std::uint64_t startMs_ = 0;
};

class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() {
        gui.AddWindow(&screen);
        screen.Show();
    }
    VideoPlayer MakePlayer(MovieSound* movieSound = nullptr, MovieDecoders* from = nullptr,
                           const std::filesystem::path& stills = {}) {
        return VideoPlayer({gui, effects, movieSound, [this](const std::string& text) { warnings.push_back(text); },
                            from ? from : &decoders, stills});
    }
    // The canvas's pixel at x, y, without its alpha.
    std::uint32_t CanvasAt(int x, int y) {
        SDL_Surface* canvas = gui.Canvas();
        return static_cast<const std::uint32_t*>(canvas->pixels)[y * (canvas->pitch / 4) + x] & 0xFFFFFF;
    }
    // Plays a movie to its end or skip; returns how long it took on the program's clock.
    std::uint64_t Play(VideoPlayer& player, const std::string& file, Rect at = {109, 29, 423, 310}) {
        const std::uint64_t start = clock.NowMs();
        if (player.OpenMovie(screen, kMovies + "/" + file, at.x, at.y, at.w, at.h)) opened = true;
        player.PlayUntilDone();
        player.CloseMovie();
        return clock.NowMs() - start;
    }

    ManualClock clock;
    SimulatedTime input{clock};
    EventLoop loop{clock, input};
    FontLibrary fonts;
    Gui gui{loop, fonts};
    TopWindow screen{gui, {0, 0, 640, 480}};
    RecordingSoundPlayer effects;
    LinkedDecoders decoders;
    std::vector<std::string> warnings;
    bool opened = false;
};

TEST_F(VideoPlayerTest, PlaysEveryPictureOnTimeAndReportsTheEnd) {
    VideoPlayer player = MakePlayer();
    const std::uint64_t took = Play(player, "silent.mpg");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(player.Figures().shown, 25);
    EXPECT_EQ(player.Figures().dropped, 0);
    EXPECT_LE(player.Figures().largestLatenessMs, 40.0);
    EXPECT_GE(took, 1000u);  // the last picture stays for its interval
    EXPECT_LE(took, 1100u);
    EXPECT_FALSE(player.MovieOpen());
    // The loop slept from picture to picture: no wait for a deadline already past, and about one
    // wait for each picture's time and one for each post of the decoder.
    EXPECT_EQ(input.waitsAlreadyDue, 0);
    EXPECT_LE(input.waits, 25 * 3 + 10);
}

TEST_F(VideoPlayerTest, PicturesArePresentedScaledIntoTheCallersRectangle) {
    VideoPlayer player = MakePlayer();
    ASSERT_TRUE(player.OpenMovie(screen, kMovies + "/silent.mpg", 109, 29, 423, 310));
    EXPECT_EQ(player.VideoArea(), (Rect{109, 29, 423, 310}));
    const std::uint64_t redraws = gui.RedrawCount();
    player.PlayUntilDone();
    EXPECT_GE(gui.RedrawCount() - redraws, 25u);
    // The last picture is on the canvas: the test source's bars are not black.
    SDL_Surface* canvas = gui.Canvas();
    const auto* pixels = static_cast<const std::uint32_t*>(canvas->pixels);
    const std::uint32_t middle = pixels[(29 + 155) * (canvas->pitch / 4) + 109 + 211];
    EXPECT_NE(middle & 0xFFFFFF, 0u);
    player.CloseMovie();
}

// Where a pixel of the canvas is blue, yellow or neither (compressed colours are near, not equal).
char Shade(SDL_Surface* canvas, int x, int y) {
    const auto pixel = static_cast<const std::uint32_t*>(canvas->pixels)[y * (canvas->pitch / 4) + x];
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (r < 80 && g < 80 && b > 150) return 'B';
    if (r > 150 && g > 150 && b < 80) return 'Y';
    return r + g + b < 40 ? '.' : '?';
}

// The movie is a blue left half beside a yellow right half: scaled to any size, odd ones too, it
// fills its rectangle to the last row and column and no further, its halves meet in the middle,
// and every row meets them at the same column (a row of the wrong length would shear them).
TEST_F(VideoPlayerTest, EveryRectangleIsFilledExactlyWithStraightRows) {
    const Rect cases[] = {{109, 29, 423, 310}, {0, 0, 640, 480}, {3, 5, 97, 61}, {201, 77, 160, 120}, {50, 40, 31, 7}};
    for (const Rect& at : cases) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y << " " << at.w << "x" << at.h);
        VideoPlayer player = MakePlayer();
        ASSERT_TRUE(player.OpenMovie(screen, kMovies + "/halves.mpg", at.x, at.y, at.w, at.h));
        player.PlayUntilDone();
        EXPECT_GT(player.Figures().shown, 0);
        SDL_Surface* canvas = gui.Canvas();
        const int right = at.x + at.w - 1, bottom = at.y + at.h - 1;
        int meet = -1;
        for (int y : {at.y, at.y + at.h / 2, bottom}) {
            EXPECT_EQ(Shade(canvas, at.x, y), 'B');
            EXPECT_EQ(Shade(canvas, right, y), 'Y');
            if (at.x > 0) {
                EXPECT_EQ(Shade(canvas, at.x - 1, y), '.');
            }
            if (right + 1 < Gui::kCanvasWidth) {
                EXPECT_EQ(Shade(canvas, right + 1, y), '.');
            }
            int x = at.x;
            while (x < right && Shade(canvas, x, y) != 'Y') ++x;
            if (meet < 0) meet = x;
            EXPECT_EQ(x, meet) << "row " << y;
        }
        EXPECT_NEAR(meet, at.x + at.w / 2, 2);
        if (bottom + 1 < Gui::kCanvasHeight) {
            EXPECT_EQ(Shade(canvas, at.x + 1, bottom + 1), '.');
        }
        player.CloseMovie();
        loop.ProcessPendingEvents();  // the canvas is drawn without the movie again
    }
}

TEST_F(VideoPlayerTest, ZeroWidthOrHeightKeepsTheMoviesOwnSize) {
    VideoPlayer player = MakePlayer();
    ASSERT_TRUE(player.OpenMovie(screen, kMovies + "/silent.mpg", 10, 20, 0, 310));
    EXPECT_EQ(player.VideoArea(), (Rect{10, 20, 160, 120}));
    player.CloseMovie();
}

TEST_F(VideoPlayerTest, PicturesFollowTheSoundsClock) {
    SimulatedSound slowSound(clock, 0.5);
    VideoPlayer player = MakePlayer(&slowSound);
    const std::uint64_t took = Play(player, "tone.mpg");
    EXPECT_EQ(player.Figures().shown, 25);
    EXPECT_EQ(player.Figures().dropped, 0);
    // Half as fast as real time: twice as long, and all of the sound was handed out.
    EXPECT_GE(took, 1900u);
    EXPECT_GT(slowSound.taken_, 22050u * 4 * 9 / 10);
}

// A device format the resampler refuses (here a rate of 0): the movie is not lost, and its
// pictures keep their own times from the movie's start, not from the program's.
TEST_F(VideoPlayerTest, AMovieWhoseSoundCannotBeConvertedPlaysSilentlyOnItsPicturesTimes) {
    clock.Advance(3'600'000);  // an hour after the program started
    SimulatedSound refused(clock, 0.5, {SampleFormat::Kind::S16, 0, 2});
    VideoPlayer player = MakePlayer(&refused);
    const std::uint64_t took = Play(player, "tone.mpg");
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(refused.started);
    EXPECT_EQ(player.Figures().shown, 25);
    EXPECT_EQ(player.Figures().dropped, 0);
    EXPECT_GE(took, 1000u);
    EXPECT_LE(took, 1100u);
}

TEST_F(VideoPlayerTest, AClickSkipsWhenTheButtonIsReleased) {
    VideoPlayer player = MakePlayer();
    const std::uint64_t start = clock.NowMs();
    input.At(start + 300, InputEvent::Down(300, 200));
    input.At(start + 500, InputEvent::Up(300, 200));
    const std::uint64_t took = Play(player, "silent.mpg");
    EXPECT_EQ(took, 500u);
    EXPECT_LT(player.Figures().shown, 25);
}

TEST_F(VideoPlayerTest, AClickHeldBeforeTheMovieStartedDoesNotSkipIt) {
    VideoPlayer player = MakePlayer();
    gui.Dispatch(InputEvent::Down(300, 200));  // pressed on the screen before the movie
    const std::uint64_t start = clock.NowMs();
    input.At(start + 300, InputEvent::Up(300, 200));
    Play(player, "silent.mpg");
    EXPECT_EQ(player.Figures().shown, 25);
}

TEST_F(VideoPlayerTest, AFileThatCannotBeOpenedIsReportedAndTheCallerGoesOn) {
    VideoPlayer player = MakePlayer();
    const std::string path = kMovies + "\\missing.mpg";
    EXPECT_FALSE(player.OpenMovie(screen, path, 0, 0, 640, 480));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Could not open " + path + "\r\rDirectX6 & ActiveMovie must be installed");
    const std::uint64_t before = clock.NowMs();
    player.PlayUntilDone();  // returns at once
    player.CloseMovie();
    EXPECT_EQ(clock.NowMs(), before);
    EXPECT_FALSE(player.MovieOpen());
}

TEST_F(VideoPlayerTest, OpeningStopsASoundEffectAndHidesThePointerOverTheMovie) {
    VideoPlayer player = MakePlayer();
    ASSERT_TRUE(player.OpenMovie(screen, kMovies + "/silent.mpg", 0, 0, 640, 480));
    EXPECT_EQ(effects.stops, 1);
    input.At(clock.NowMs() + 100, InputEvent::Move(10, 10));
    bool hiddenWhilePlaying = false;
    Timer look(loop, [&] { hiddenWhilePlaying = player.PointerHidden(); });
    look.StartOnceAt(clock.NowMs() + 200);
    player.PlayUntilDone();
    player.CloseMovie();
    EXPECT_TRUE(hiddenWhilePlaying);
    EXPECT_FALSE(player.PointerHidden());
}

// The test movies' pictures start 11 ms after their sound, as the installation's do. A device
// whose clock stands at 0 for its first 120 ms would hold that picture for as long.
TEST_F(VideoPlayerTest, TheFirstPictureIsShownAsSoonAsItIsDecoded) {
    SimulatedSound device(clock, 1.0, {SampleFormat::Kind::S16, 22050, 2}, 120);
    VideoPlayer player = MakePlayer(&device);
    ASSERT_TRUE(player.OpenMovie(screen, kMovies + "/tone.mpg", 0, 0, 640, 480));
    std::optional<std::uint64_t> firstAt;
    loop.SetRedrawer([&] {
        gui.RedrawIfDirty();
        if (!firstAt && CanvasAt(320, 240) != 0) firstAt = clock.NowMs();
    });
    const std::uint64_t start = clock.NowMs();
    player.PlayUntilDone();
    player.CloseMovie();
    ASSERT_TRUE(firstAt);
    EXPECT_EQ(*firstAt, start);
    EXPECT_GE(player.Figures().shown, 20);
}

// A still of the first picture at the window's size is on the screen when OpenMovie returns; one
// of another size is not, and the window stays dark until the decoder's picture.
TEST_F(VideoPlayerTest, TheStillOfTheFirstPictureIsUpBeforeTheDecodersPicture) {
    testing::TempDir stills;
    for (const auto& [w, h] : {std::pair{423, 310}, std::pair{160, 120}}) {
        SDL_Surface* still = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(still, nullptr, SDL_MapRGB(still->format, 0x20, 0x40, 0x60));
        std::filesystem::create_directories(stills / std::to_string(w));
        SDL_SaveBMP(still, (stills / std::to_string(w) / "silent.bmp").c_str());
        SDL_FreeSurface(still);
    }
    for (const auto& [folder, expected] : {std::pair{"423", 0x204060u}, std::pair{"160", 0u}}) {
        VideoPlayer player = MakePlayer(nullptr, nullptr, stills / folder);
        const std::uint64_t redraws = gui.RedrawCount();
        ASSERT_TRUE(player.OpenMovie(screen, kMovies + "/silent.mpg", 109, 29, 423, 310));
        if (expected) {
            EXPECT_EQ(gui.RedrawCount(), redraws + 1) << folder;  // drawn at once
        }
        gui.RedrawIfDirty();
        EXPECT_EQ(CanvasAt(109 + 211, 29 + 155), expected) << folder;
        player.PlayUntilDone();
        EXPECT_EQ(player.Figures().shown, 25) << folder;
        player.CloseMovie();
    }
}

// The decoders come from the module, loaded on a thread of its own: OpenMovie waits for it with
// the loop asleep until the module's post, and a module that is missing or cannot be loaded ends
// in the player's usual failure message.
TEST_F(VideoPlayerTest, TheDecoderModulePlaysAndAMissingOneIsTheUsualFailure) {
    testing::TempDir dir;
    const std::filesystem::path notALibrary = dir.Write("libaltavex_movie_decoder.so", "not a library");
    struct Case {
        std::filesystem::path library;
        bool plays;
    };
    for (const Case& c : {Case{ALTAVEX_DECODER_MODULE, true}, Case{dir / "missing.so", false}, Case{notALibrary, false}}) {
        warnings.clear();
        DecoderModule module(c.library);
        VideoPlayer player = MakePlayer(nullptr, &module);
        const int waits = input.waits;
        const bool opened = player.OpenMovie(screen, kMovies + "/silent.mpg", 0, 0, 160, 120);
        EXPECT_LE(input.waits - waits, 3) << c.library;  // slept until the module was there
        EXPECT_EQ(opened, c.plays) << c.library;
        player.PlayUntilDone();
        player.CloseMovie();
        if (c.plays) {
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(player.Figures().shown, 25);
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.library;
            EXPECT_EQ(warnings[0], "Could not open " + kMovies + "/silent.mpg\r\rDirectX6 & ActiveMovie must be installed");
        }
    }
}

}  // namespace
}  // namespace altavex
