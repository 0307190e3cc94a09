/*
 * Paints the three kinds of movie: a logo, an intro and a map briefing. Each Make function first
 * paints its still pictures on Canvas and turns them into SDL surfaces. It then writes a WAV sound
 * into tools.work and opens a MovieWriter with it. For each frame index i it builds a 640×480
 * frame for time t = i / 25 and hands it over. Finally it calls Finish and deletes the sound file.
 * A logo or intro sound is synthesised here, while a briefing's is spoken by espeak-ng through Run
 * and timed with WavSeconds.
 */
#include "tools/moviegen/scenes.h"

#include "tools/artgen/canvas.h"
#include "tools/artgen/fittings.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/wav_file.h"
#include "tools/moviegen/movie_writer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace altavex::moviegen {
namespace {

using art::Canvas;
using art::Point;
using art::Rgba;

// The sample rate of every synthesised sound. AddBrass and Engines also use it to turn a sample
// index into seconds.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

// ---- pictures ----

struct Surface {
    // Surface takes ownership and frees the surface when it is destroyed. Copying is deleted so
    // that no surface is freed twice.
    explicit Surface(SDL_Surface* s) : s(s) {}
    Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        if (!s) throw std::runtime_error(SDL_GetError());
    }
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    SDL_Surface* s;
};

// A painted canvas as a picture to move about: opaque, or with its transparency.
SDL_Surface* Picture(const Canvas& canvas, bool alpha) {
    // The resolved surface is freed right after conversion, so the caller owns only the converted
    // one.
    SDL_Surface* resolved = alpha ? canvas.ResolveWithAlpha(canvas.Bounds()) : canvas.Resolve(canvas.Bounds());
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(resolved, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(resolved);
    if (!converted) throw std::runtime_error(SDL_GetError());
    // Opaque pictures are copied straight over the frame, and alpha pictures are blended onto it.
    SDL_SetSurfaceBlendMode(converted, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return converted;
}

void Blit(SDL_Surface* from, SDL_Surface* to, float x, float y, float scale = 1, std::uint8_t alpha = 255) {
    // SDL_BlitSurface uses only x and y of the target. The width and height matter only to
    // SDL_BlitScaled.
    SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                    static_cast<int>(std::lround(from->w * scale)), static_cast<int>(std::lround(from->h * scale))};
    SDL_SetSurfaceAlphaMod(from, alpha);
    // The default scale of 1 takes the unscaled blit.
    if (scale == 1) {
        SDL_BlitSurface(from, nullptr, to, &target);
    } else {
        SDL_BlitScaled(from, nullptr, to, &target);
    }
    // The alpha mod is set back to full, so the next use of the same sprite is not faded by this
    // one.
    SDL_SetSurfaceAlphaMod(from, 255);
}

// Darkens the whole picture towards black; 0 leaves it, 1 is black.
void FadeToBlack(SDL_Surface* picture, double amount) {
    // Callers pass negative amounts for most of a movie, and those frames are left untouched.
    if (amount <= 0) return;
    // One black 16×16 square, made on the first call, is scaled over the whole picture at the
    // wanted opacity.
    static Surface black(16, 16);
    SDL_FillRect(black.s, nullptr, SDL_MapRGBA(black.s->format, 0, 0, 0, 255));
    SDL_SetSurfaceBlendMode(black.s, SDL_BLENDMODE_BLEND);
    // For example, an amount of 0.5 gives alpha 127, since 127.5 is truncated.
    SDL_SetSurfaceAlphaMod(black.s, static_cast<std::uint8_t>(std::clamp(amount, 0.0, 1.0) * 255));
    SDL_BlitScaled(black.s, nullptr, picture, nullptr);
}

double Ease(double t) {
    // Clamping lets callers pass times outside 0 to 1. The curve 3t² − 2t³ maps 0, 0.5 and 1 to
    // themselves and is flat at both ends.
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A soft cloud of overlapping puffs.
void Cloud(Canvas& c, Point at, float size, Rgba light, Rgba shade) {
    // Each puff is an x offset, a y offset and a radius, all in units of size.
    const float puffs[][3] = {{-1.0f, 0.15f, 0.45f}, {-0.55f, -0.1f, 0.6f}, {0.0f, -0.3f, 0.75f},
                              {0.55f, -0.05f, 0.6f}, {1.0f, 0.18f, 0.42f},  {0.1f, 0.2f, 0.6f}};
    for (const auto& p : puffs) {
        // The shade puffs sit 0.18 size lower. The light puffs, drawn second at 0.8 of the radius
        // and shifted up and left, leave the shade showing along the underside.
        c.FillCircle({at.x + p[0] * size, at.y + (p[1] + 0.18f) * size}, p[2] * size, art::WithAlpha(shade, 190),
                     art::WithAlpha(shade, 0));
    }
    for (const auto& p : puffs) {
        c.FillCircle({at.x + (p[0] - 0.08f) * size, at.y + (p[1] - 0.1f) * size}, p[2] * size * 0.8f,
                     art::WithAlpha(light, 180), art::WithAlpha(light, 0));
    }
}

SDL_Surface* FighterSprite(float size, float degrees, Rgba colour) {
    // The square side is 2.4 times the fighter size, so size 14 gives a 33-pixel sprite.
    const int side = static_cast<int>(size * 2.4f);
    Canvas c(side, side, 2);
    art::PaintFighter(c, art::Pen{{side / 2.0f, side / 2.0f}, size, degrees}, colour);
    return Picture(c, true);
}

// ---- sounds ----

void WriteWav(const std::filesystem::path& file, const std::vector<double>& wave, double peak) {
    double loudest = 0;
    // Samples are scaled so the loudest reaches peak of full scale. Peak 0.5 gives ±16383, and an
    // all-zero wave stays silent instead of dividing by zero.
    for (double s : wave) loudest = std::max(loudest, std::abs(s));
    std::vector<std::int16_t> samples(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(loudest > 0 ? wave[i] / loudest * peak * 32767 : 0);
    }
    const std::vector<std::uint8_t> bytes = art::EncodeWav(samples, kRate);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream is checked after the write, so a failure to open or to write both throw here.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A brass note: a few harmonics with a quick attack, a slight vibrato and a soft release.
void AddBrass(std::vector<double>& wave, double at, double seconds, double hz, double loudness) {
    // The note starts at sample at × kRate. Samples past the end of the wave are dropped by the
    // loop bound.
    const auto first = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count && first + i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The attack is linear over 40 ms and the release covers the last 0.25 s. For a 0.28 s
        // note, t = 0.02 gives 0.5, and t = 0.2 gives 0.08 / 0.25 = 0.32.
        const double envelope = std::min(1.0, t / 0.04) * std::min(1.0, (seconds - t) / 0.25);
        // The vibrato is 5.5 Hz wide by ±0.4%, so a 196 Hz note swings by about ±0.8 Hz.
        const double f = hz * (1 + 0.004 * std::sin(kTwoPi * 5.5 * t));
        double s = 0;
        // Harmonic h is weighted 1 / (0.8h + 0.2), so the fundamental has weight 1 and the sixth
        // has 1/5.
        for (int h = 1; h <= 6; ++h) s += std::sin(kTwoPi * f * h * t) / (h * 0.8 + 0.2);
        wave[first + i] += s * envelope * loudness;
    }
}

std::vector<double> Fanfare(double seconds) {
    std::vector<double> wave(static_cast<std::size_t>(seconds * kRate));
    // G, C, E, G, then a long C and G together.
    AddBrass(wave, 0.3, 0.28, 196.0, 0.8);
    AddBrass(wave, 0.6, 0.28, 261.6, 0.8);
    AddBrass(wave, 0.9, 0.28, 329.6, 0.8);
    AddBrass(wave, 1.2, 0.5, 392.0, 0.9);
    AddBrass(wave, 1.75, 1.9, 261.6, 0.9);
    AddBrass(wave, 1.75, 1.9, 392.0, 0.6);
    AddBrass(wave, 1.75, 1.9, 130.8, 0.5);
    return wave;
}

// Piston engines: a low, beating drone of harmonics and rough noise, swelling with `loudness`.
std::vector<double> Engines(double seconds, double (*loudness)(double)) {
    std::vector<double> wave(static_cast<std::size_t>(seconds * kRate));
    // The shift-and-xor steps below need a non-zero state, since a zero state would stay zero.
    std::uint32_t noise = 0x9E3779B9u;
    double rumble = 0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        // noise / 2³¹ − 1 lies in −1 to 1. rumble moves 5% of the way toward each new value, which
        // smooths the noise into a low, rough rumble.
        rumble += 0.05 * (static_cast<double>(noise) / 2147483648.0 - 1.0 - rumble);
        // The engine pitch wanders between 59 and 65 Hz over a 5-second cycle.
        const double hz = 62 + 3 * std::sin(kTwoPi * 0.2 * t);
        double s = 0;
        for (int h = 1; h <= 5; ++h) s += std::sin(kTwoPi * hz * h * t + h) / h;
        s += 0.6 * std::sin(kTwoPi * (hz * 1.02) * t);  // a second engine beating against the first
        // The loudness curve multiplies the mix, so its shape over time sets the swell.
        wave[i] = (s * 0.6 + rumble * 3.0) * loudness(t);
    }
    return wave;
}

// args is taken by value so that data() gives writable char pointers for argv. posix_spawn does
// not search PATH, so args[0] must be a usable path.
void Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program killed by a signal fails here just as a non-zero exit does.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

// The byte rate is read at header offset 28, and the samples are taken to begin at byte 44. For
// example 44100 bytes per second and a 441044-byte file give 10 s.
double WavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint8_t header[44] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto u32 = [&](int at) {
        return static_cast<double>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24);
    };
    const double bytesPerSecond = u32(28);
    // A short or unreadable header leaves the rate at zero, and then the length is reported as 0.
    return bytesPerSecond > 0 ? (std::filesystem::file_size(file) - 44) / bytesPerSecond : 0;
}

art::TextStyle Lettering(const Tools& tools, float points, Rgba top, Rgba bottom) {
    return art::TextStyle{tools.boldFont, points, top, bottom};
}

}  // namespace

void MakeLogo(const Tools& tools, const std::filesystem::path& file) {
    // At 25 pictures a second, 100 frames make 4 s.
    constexpr int kFrames = 100;  // 4 s
    Canvas back(640, 480, 1);
    back.FillRect(0, 0, 640, 480, Rgba{8, 10, 16});
    back.Glow({320, 240}, 330, Rgba{40, 52, 80, 255});
    Surface background(Picture(back, false));

    Canvas plateArt(520, 170, 2);
    art::PaintMetal(plateArt, {0, 0, 520, 170}, art::kPanelTop, art::kPanelBottom, 77);
    art::PaintBrassFrame(plateArt, {0, 0, 520, 170}, 9);
    plateArt.Text("ALTAVEX", Lettering(tools, 70, Rgba{255, 236, 180}, art::kBrassLight), {260, 78});
    plateArt.Text("AIR WAR OVER THE CHANNEL", Lettering(tools, 15, art::kBrassLight, art::kBrassDark), {260, 135});
    Surface plate(Picture(plateArt, true));

    Canvas glintArt(90, 170, 1);
    glintArt.FillPolygon(std::vector<Point>{{30, 0}, {60, 0}, {40, 170}, {10, 170}}, Rgba{255, 255, 240, 120});
    Surface glint(Picture(glintArt, true));

    const auto sound = tools.work / "logo.wav";
    WriteWav(sound, Fanfare(4.0), 0.5);
    MovieWriter movie(tools.ffmpeg, {file, 640, 480, 25, 1500, sound});
    Surface frame(640, 480);
    for (int i = 0; i < kFrames; ++i) {
        const double t = i / 25.0;
        SDL_BlitSurface(background.s, nullptr, frame.s, nullptr);
        // Over the first 1.6 s the plate grows from 0.15 to full size while its alpha rises from
        // 60 to 255. At t = 0.8, Ease gives 0.5, so the scale is 0.575 and the alpha 157.
        const double grow = Ease(t / 1.6);
        const float scale = static_cast<float>(0.15 + 0.85 * grow);
        const float w = 520 * scale, h = 170 * scale;
        // The plate is kept centred on the frame by subtracting half its scaled size.
        Blit(plate.s, frame.s, 320 - w / 2, 240 - h / 2, scale, static_cast<std::uint8_t>(60 + 195 * grow));
        if (t > 1.7 && t < 2.7) {
            // The glint runs across the finished plate only.
            SDL_Rect clip{60, 155, 520, 170};
            SDL_SetClipRect(frame.s, &clip);
            // The glint moves from x = 20 at 1.7 s to x = 580 at 2.7 s.
            Blit(glint.s, frame.s, static_cast<float>(20 + (t - 1.7) * 560), 155);
            SDL_SetClipRect(frame.s, nullptr);
        }
        // The picture fades in over the first 0.4 s and out over the last 0.5 s. The last frame,
        // at t = 3.96, is 92% black.
        FadeToBlack(frame.s, std::max(1 - t / 0.4, (t - 3.5) / 0.5));
        movie.Frame(frame.s);
    }
    movie.Finish();
    std::filesystem::remove(sound);
}

namespace {

// The engines are loudest when the close fighter passes, about nine seconds in.
double IntroLoudness(double t) {
    // A bell shape peaks at 9 s, about 1.6 s wide, over a base of 0.25. It ramps up during the
    // first second and down over the last 1.5 s.
    const double pass = std::exp(-std::pow((t - 9.0) / 1.6, 2));
    return (0.25 + 0.75 * pass) * std::min(1.0, t / 1.0) * std::min(1.0, (15.0 - t) / 1.5);
}

}  // namespace

void MakeIntro(const Tools& tools, const std::filesystem::path& file) {
    // At 25 pictures a second, 375 frames make 15 s.
    constexpr int kFrames = 375;  // 15 s
    // The view pans 28 px a second, so the last frame, at t = 14.96, shows x 418 to 1058, inside
    // the 1100-pixel sky.
    constexpr int kSkyWidth = 1100;
    Canvas skyArt(kSkyWidth, 480, 1);
    const float horizon = 360;
    skyArt.FillRect(0, 0, kSkyWidth, 200, Rgba{26, 38, 66}, Rgba{80, 96, 124});
    skyArt.FillRect(0, 200, kSkyWidth, horizon - 200, Rgba{80, 96, 124}, Rgba{222, 150, 90});
    skyArt.Glow({760, horizon}, 260, Rgba{255, 196, 120, 160});
    skyArt.FillCircle({760, horizon - 10}, 16, Rgba{255, 240, 210});
    for (int i = 0; i < 9; ++i) {
        // warmth rises from 0 to 8/9 across the row of clouds.
        const float warmth = i / 9.0f;
        // Clouds stand 125 px apart. The modulo terms scatter their heights between 80 and 249 and
        // their sizes between 30 and 53; for example i = 1 gives y 133 and size 47.
        Cloud(skyArt, {60.0f + i * 125.0f, 80.0f + (i * 53 % 170)}, 30.0f + (i * 17 % 24),
              art::Mix(Rgba{226, 226, 226}, Rgba{255, 214, 170}, warmth),
              art::Mix(Rgba{104, 110, 128}, Rgba{150, 110, 100}, warmth));
    }
    skyArt.FillRect(0, horizon, kSkyWidth, 480 - horizon, Rgba{56, 56, 62}, Rgba{14, 18, 24});
    skyArt.FillRect(0, horizon, kSkyWidth, 2, Rgba{240, 180, 110, 170});
    skyArt.FillPolygon(
        std::vector<Point>{{0, horizon}, {160, horizon - 9}, {330, horizon - 4}, {420, horizon + 6}, {0, horizon + 22}},
        Rgba{30, 32, 30});
    skyArt.FillRect(0, horizon - 9, 240, 9, Rgba{210, 206, 190, 90});  // the white cliffs, in the evening light
    Surface sky(Picture(skyArt, false));

    // Both fighter sprites are made once and reused on every frame.
    Surface small(FighterSprite(14, 62, Rgba{30, 32, 40}));
    Surface close(FighterSprite(120, 70, Rgba{20, 22, 28}));
    Canvas titleArt(560, 120, 2);
    titleArt.Text("ALTAVEX", Lettering(tools, 72, Rgba{255, 236, 180}, art::kBrassLight), {280, 60});
    Surface title(Picture(titleArt, true));
    Canvas yearArt(400, 60, 2);
    yearArt.Text("Summer 1940", Lettering(tools, 22, Rgba{240, 230, 210}, Rgba{200, 180, 150}), {200, 30});
    Surface year(Picture(yearArt, true));

    const auto sound = tools.work / "intro.wav";
    WriteWav(sound, Engines(15.0, IntroLoudness), 0.45);
    MovieWriter movie(tools.ffmpeg, {file, 640, 480, 25, 1500, sound});
    Surface frame(640, 480);
    for (int i = 0; i < kFrames; ++i) {
        const double t = i / 25.0;
        SDL_Rect view{static_cast<int>(t * 28), 0, 640, 480};
        SDL_BlitSurface(sky.s, &view, frame.s, nullptr);
        // A flight of three far off, climbing across.
        for (int k = 0; k < 3; ++k) {
            // The three small fighters sit 26 px right and 12 px up from one another, moving 55 px
            // a second right and 14 px a second up.
            const float x = static_cast<float>(-60 + t * 55 + k * 26), y = static_cast<float>(300 - t * 14 - k * 12);
            Blit(small.s, frame.s, x, y);
        }
        // One close by, sweeping through from the right.
        if (t > 6.5 && t < 12) {
            // s runs from 0 to 1 over 5.5 s, which takes the fighter from (700, 40) to (−350,
            // 160).
            const double s = (t - 6.5) / 5.5;
            Blit(close.s, frame.s, static_cast<float>(700 - s * 1050), static_cast<float>(40 + s * 120));
        }
        if (t < 4.5)
            Blit(year.s, frame.s, 120, 380, 1, static_cast<std::uint8_t>(255 * Ease(std::min(t - 0.5, 4.5 - t))));
        // The title fades in over 1.5 s and then stays.
        if (t > 11.5) Blit(title.s, frame.s, 40, 150, 1, static_cast<std::uint8_t>(255 * Ease((t - 11.5) / 1.5)));
        // The last frame, at t = 14.96, is 95% black.
        FadeToBlack(frame.s, std::max(1 - t / 0.8, (t - 14.2) / 0.8));
        movie.Frame(frame.s);
    }
    movie.Finish();
    std::filesystem::remove(sound);
}

void MakeBriefing(const Tools& tools, const std::filesystem::path& file, const std::string& title,
                  const std::string& speech, int variant) {
    // At 25 pictures a second, 750 frames make 30 s.
    constexpr int kFrames = 750;  // 30 s
    // The map: the Channel between the two coasts, a grid, and the target marked.
    Canvas mapArt(640, 480, 1);
    mapArt.FillRect(0, 0, 640, 480, Rgba{52, 84, 110}, Rgba{40, 70, 96});
    mapArt.FillPolygon(std::vector<Point>{{0, 0}, {380, 0}, {330, 90}, {250, 150}, {170, 170}, {60, 230}, {0, 240}},
                       Rgba{118, 128, 86});
    mapArt.FillPolygon(std::vector<Point>{{640, 180}, {520, 250}, {450, 330}, {430, 420}, {470, 480}, {640, 480}},
                       Rgba{128, 122, 84});
    for (int x = 0; x < 640; x += 64) mapArt.FillRect(static_cast<float>(x), 0, 1, 480, Rgba{220, 220, 200, 60});
    for (int y = 0; y < 480; y += 64) mapArt.FillRect(0, static_cast<float>(y), 640, 1, Rgba{220, 220, 200, 60});
    const Point targets[] = {{300, 190}, {520, 120}, {340, 300}};
    // variant picks one of three targets, so variants 1 and 4 share a target.
    const Point target = targets[variant % 3];
    const Point base{150, 110};
    mapArt.Line(base, target, 3, Rgba{200, 40, 30, 220});
    mapArt.FillCircle(base, 7, Rgba{30, 60, 160});
    Surface map(Picture(mapArt, false));

    Canvas markerArt(40, 40, 2);
    markerArt.FillRing({20, 20}, 12, 17, Rgba{255, 60, 40}, Rgba{200, 30, 20});
    Surface marker(Picture(markerArt, true));
    Canvas titleArt(600, 80, 2);
    titleArt.Text(title, Lettering(tools, 34, Rgba{255, 236, 180}, art::kBrassLight), {300, 40});
    Surface heading(Picture(titleArt, true));

    // The briefing officer, spoken by espeak-ng, sped up until he is done within 28 s.
    const auto sound = tools.work / (file.stem().string() + ".wav");
    int wordsPerMinute = 160;
    // Up to three readings are made, each sped up to aim at 27 s. For example, 160 wpm taking 33 s
    // gives 160 × 33 / 27 = 195.5, which becomes 196.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Run({tools.espeak, "-v", "en-gb", "-s", std::to_string(wordsPerMinute), "-w", sound.string(), speech});
        const double seconds = WavSeconds(sound);
        if (seconds <= 28.0) break;
        wordsPerMinute = static_cast<int>(wordsPerMinute * seconds / 27.0) + 1;
    }

    // Frames are painted at 640×480, and Frame scales them down to the movie's 320×240.
    MovieWriter movie(tools.ffmpeg, {file, 320, 240, 25, 400, sound});
    Surface frame(640, 480);
    for (int i = 0; i < kFrames; ++i) {
        const double t = i / 25.0;
        // From the whole map in to the target and out again.
        const double zoom = 1 - 0.4 * Ease(t < 15 ? t / 12 : (30 - t) / 12);
        const double w = 640 * zoom, h = 480 * zoom;
        // The centre slides from the map centre to the target as (1 − zoom) / 0.4 goes from 0 to
        // 1. It is clamped so the view stays on the map; for target (520, 120) at zoom 0.6, cx
        // stops at 448.
        const double cx = std::clamp<double>(320 + (target.x - 320) * (1 - zoom) / 0.4, w / 2, 640 - w / 2);
        const double cy = std::clamp<double>(240 + (target.y - 240) * (1 - zoom) / 0.4, h / 2, 480 - h / 2);
        SDL_Rect view{static_cast<int>(cx - w / 2), static_cast<int>(cy - h / 2), static_cast<int>(w),
                      static_cast<int>(h)};
        SDL_BlitScaled(map.s, &view, frame.s, nullptr);
        // scale maps map pixels in the view to frame pixels. The marker is shifted by half its
        // scaled 40-pixel size so it stays centred on the target while it pulses.
        const double scale = 640 / w;
        // The pulse swings the marker's scale between 0.5 and 1.1.
        const double pulse = 0.8 + 0.3 * std::sin(t * 5);
        Blit(marker.s, frame.s, static_cast<float>((target.x - view.x) * scale - 20 * pulse),
             static_cast<float>((target.y - view.y) * scale - 20 * pulse), static_cast<float>(pulse));
        // The heading fades in and out within the first 5 s and is fully shown from 1 to 4 s.
        if (t < 5) Blit(heading.s, frame.s, 20, 30, 1, static_cast<std::uint8_t>(255 * Ease(std::min(t, 5 - t))));
        FadeToBlack(frame.s, std::max(1 - t / 0.6, (t - 29.4) / 0.6));
        movie.Frame(frame.s);
    }
    movie.Finish();
    // The spoken track is deleted only after Finish, once the encoder has read it.
    std::filesystem::remove(sound);
}

}  // namespace altavex::moviegen
