#include "tools/artgen/sounds.h"

#include "tools/artgen/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace altavex::art {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Repeatable white noise in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t noiseKey) : state_(noiseKey | 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Band-pass filter (state-variable form) whose centre can move from sample to sample.
class BandPass {
public:
    double Next(double in, double centreHz, double q) {
        double f = 2 * std::sin(std::numbers::pi * centreHz / kSoundRate);
        low_ += f * band_;
        double high = in - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

private:
    double low_ = 0, band_ = 0;
};

std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(seconds * kSoundRate);
}

// Scales to the given peak (as a share of full scale) and fades the last few milliseconds out,
// so the sound ends without a click of its own.
std::vector<std::int16_t> Finish(std::vector<double> wave, double peak) {
    double loudest = 0;
    for (double s : wave) loudest = std::max(loudest, std::abs(s));
    double gain = loudest > 0 ? peak * 32767 / loudest : 0;
    const std::size_t fade = std::min(wave.size(), Samples(0.004));
    std::vector<std::int16_t> out(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        double s = wave[i] * gain;
        std::size_t left = wave.size() - i;
        if (left <= fade) s *= static_cast<double>(left - 1) / fade;
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s, -32767.0, 32767.0)));
    }
    return out;
}

// One snap of the switch: a burst of noise, a metallic ring and a low knock, all dying fast.
void AddSnap(std::vector<double>& wave, double at, double strength, double ringHz, Noise& noise) {
    double previous = 0;
    for (std::size_t i = Samples(at); i < wave.size(); ++i) {
        double t = static_cast<double>(i) / kSoundRate - at;
        double n = noise.Next();
        double hiss = (n - previous) * 0.5;  // first difference: keeps the noise bright
        previous = n;
        wave[i] +=
            strength * (hiss * std::exp(-t / 0.0012) + 0.6 * std::sin(kTwoPi * ringHz * t) * std::exp(-t / 0.0035) +
                        0.5 * std::sin(kTwoPi * 170 * t) * std::exp(-t / 0.007));
    }
}

void WriteFile(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes = EncodeWav(samples, kSoundRate);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::vector<std::int16_t> ClickSound() {
    std::vector<double> wave(Samples(0.060));
    Noise noise(0xC11C);
    AddSnap(wave, 0.0, 1.0, 2600, noise);
    AddSnap(wave, 0.021, 0.45, 3300, noise);  // the switch falls back
    return Finish(std::move(wave), 0.45);
}

std::vector<std::int16_t> HighlightSound() {
    std::vector<double> wave(Samples(0.080));
    double phase = 0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        double t = static_cast<double>(i) / kSoundRate;
        double pitch = 1050 + 450 * std::min(1.0, t / 0.03);  // rises, then holds
        phase += kTwoPi * pitch / kSoundRate;
        double envelope = std::min(1.0, t / 0.004) * std::exp(-t / 0.022);
        wave[i] = envelope * (std::sin(phase) + 0.15 * std::sin(2 * phase));
    }
    return Finish(std::move(wave), 0.28);
}

std::vector<std::int16_t> NewPageSound() {
    const double length = 0.350;
    std::vector<double> wave(Samples(length));
    Noise noise(0x9A9E);
    Noise crackle(0x5EED);
    BandPass sweep;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        double t = static_cast<double>(i) / kSoundRate;
        double x = t / length;
        // The swish rises in pitch as the sheet moves and settles as it comes to rest.
        double centre = 500 + 3200 * std::sin(std::numbers::pi * std::min(1.0, x * 1.4));
        double rise = std::sin(std::numbers::pi / 2 * std::min(1.0, x / 0.3));
        double envelope = rise * rise * std::pow(1 - x, 1.6);
        double s = sweep.Next(noise.Next(), centre, 1.2) * envelope;
        // The paper itself: a sparse crackle while it moves.
        double c = crackle.Next();
        if (std::abs(c) > 0.985 && x < 0.75) s += 0.8 * c * envelope;
        wave[i] = s;
    }
    return Finish(std::move(wave), 0.35);
}

void WriteSounds(const std::filesystem::path& resDir) {
    WriteFile(resDir / "click1.wav", ClickSound());
    WriteFile(resDir / "highlight.wav", HighlightSound());
    WriteFile(resDir / "newpage.wav", NewPageSound());
}

}  // namespace altavex::art
