#include "movies/movie_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace altavex {

std::optional<SampleFormat> MixerMovieSound::Format() const {
    if (!device_.Open(AudioDevice::Buffers::Long)) return std::nullopt;
    const auto device = device_.OpenFormat();
    if (!device) return std::nullopt;
    SampleFormat sample;
    sample.rate = device->rate;
    sample.channels = device->channels;
    if (device->format == AUDIO_S16SYS) {
        sample.kind = SampleFormat::Kind::S16;
    } else if (device->format == AUDIO_F32SYS) {
        sample.kind = SampleFormat::Kind::F32;
    } else {
        return std::nullopt;
    }
    return sample;
}

void MixerMovieSound::Start(Pull pull) {
    const auto format = Format();
    if (!format) return;
    {
        std::lock_guard lock(mutex_);
        pull_ = std::move(pull);
        format_ = *format;
        takenBytes_ = lastBytes_ = 0;
        bufferMs_ = 0;
        running_ = true;
    }
    if (!holding_) device_.Hold();
    holding_ = true;
    device_.Mixer().HookMusic(&MixerMovieSound::Hook, this);
}

void MixerMovieSound::Stop() {
    if (!holding_) return;
    // The mixer's hook is set under the device's lock, so no hook call runs once this returns.
    device_.Mixer().HookMusic(nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        pull_ = nullptr;
    }
    holding_ = false;
    device_.Release();
}

void MixerMovieSound::Hook(void* self, std::uint8_t* stream, int bytes) {
    auto* sound = static_cast<MixerMovieSound*>(self);
    std::lock_guard lock(sound->mutex_);
    const auto wanted = static_cast<std::size_t>(std::max(bytes, 0));
    const std::size_t got = sound->pull_ ? sound->pull_(stream, wanted) : 0;
    if (got < wanted) std::memset(stream + got, 0, wanted - got);
    // What the device holds before it is heard: about one of its buffers.
    const double bytesPerMs = sound->format_.BytesPerFrame() * sound->format_.rate / 1000.0;
    if (bytesPerMs > 0) sound->bufferMs_ = wanted / bytesPerMs;
    sound->takenBytes_ += sound->lastBytes_;
    sound->lastBytes_ = got;
    sound->lastAt_ = std::chrono::steady_clock::now();
}

double MixerMovieSound::HeardMs() const {
    std::lock_guard lock(mutex_);
    if (!running_ || format_.rate <= 0) return 0;
    const double bytesPerMs = format_.BytesPerFrame() * format_.rate / 1000.0;
    const double lastMs = lastBytes_ / bytesPerMs;
    const double since = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lastAt_).count();
    // Between two hand-overs the sound plays on at its own pace, up to the end of the last one.
    const double heard = takenBytes_ / bytesPerMs + std::min(lastBytes_ ? since : 0.0, lastMs) - bufferMs_;
    return std::max(0.0, heard);
}

}  // namespace altavex
