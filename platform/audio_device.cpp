#include "platform/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace altavex {

namespace {

bool DriverIs(const char* name) {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::strcmp(driver, name) == 0;
}

bool InitAudio() {
    return SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool OpenMixer(const MixerFunctions& mix, AudioDevice::Buffers buffers) {
    const int frames =
        buffers == AudioDevice::Buffers::Long ? AudioDevice::kLongBufferFrames : AudioDevice::kBufferFrames;
    return InitAudio() && mix.OpenAudio(AudioDevice::kRate, MIX_DEFAULT_FORMAT, AudioDevice::kChannels, frames) == 0;
}

}  // namespace

AudioDevice::AudioDevice(EventLoop& loop, std::uint32_t silenceMs, MixerLibrary& mixer)
    : loop_(loop), mixer_(mixer), silenceMs_(silenceMs), closeTimer_(loop, [this] { OnSilence(); }) {
    worker_ = std::thread([this] {
        Prepare();
        // SDL keeps an error text for each thread that calls it; one it did not make must free it.
        SDL_TLSCleanup();
    });
}

AudioDevice::~AudioDevice() {
    WaitIdle();
    if (open_) mix_->CloseAudio();
}

void AudioDevice::Prepare() {
    // Outside SDL's count of its subsystems: the rest of the program sees audio down, and asks it
    // nothing, until an open on the loop's thread brings it up for good.
    if (SDL_AudioInit(nullptr) != 0) {
        defaultFailed_ = true;
        defaultError_ = SDL_GetError();
        return;
    }
    bool opens = DriverIs("dummy");
    if (!opens) {
        SDL_AudioSpec wanted{};
        wanted.freq = kRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kChannels;
        wanted.samples = kBufferFrames;
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
        opens = device != 0;
        if (opens) {
            SDL_CloseAudioDevice(device);
        } else {
            defaultError_ = SDL_GetError();
        }
    }
    // Ending the driver waits for the thread it looks for new cards with: here that costs the
    // screens nothing. On a machine without a sound card, the fallback is now settled.
    SDL_AudioQuit();
    defaultFailed_ = !opens;
}

void AudioDevice::WaitIdle() {
    if (worker_.joinable()) worker_.join();
}

int DeviceFormat::BytesPerSecond() const {
    return rate * channels * (SDL_AUDIO_BITSIZE(format) / 8);
}

std::optional<DeviceFormat> AudioDevice::OpenFormat() const {
    if (!open_) return std::nullopt;
    DeviceFormat device;
    if (mix_->QueryFormat(&device.rate, &device.format, &device.channels) == 0 || device.rate <= 0 ||
        device.channels <= 0)
        return std::nullopt;
    return device;
}

bool AudioDevice::Open(Buffers buffers) {
    if (open_) {
        const bool idle = holds_ == 0 && mix_->Playing(-1) == 0;
        if (buffers == buffers_ || buffers == Buffers::Short || !idle) return true;
        Close();
    }
    if (unavailable_) return false;
    WaitIdle();
    if (!mix_ && !(mix_ = mixer_.Get())) {
        // Said once on stderr by the library; the program stays silent.
        unavailable_ = true;
        return false;
    }
    auto chooseDummy = [this](const char* why) {
        // SDL's dummy driver keeps the timing of sounds without making any noise.
        std::fprintf(stderr, "Altavex: no sound device (%s); sounds are silent\n", why);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        dummyChosen_ = true;
    };
    if (defaultFailed_ && !dummyChosen_) chooseDummy(defaultError_.c_str());
    bool opened = OpenMixer(*mix_, buffers);
    if (!opened && !dummyChosen_) {
        // The card that was there at start-up is gone.
        chooseDummy(SDL_GetError());
        opened = OpenMixer(*mix_, buffers);
    }
    if (!opened) {
        std::fprintf(stderr, "Altavex: not even a silent sound device opens (%s)\n", SDL_GetError());
        unavailable_ = true;
        return false;
    }
    open_ = true;
    buffers_ = buffers;
    ++opens_;
    soundsEndAt_ = loop_.clock().NowMs();
    ArmClose();
    if (opened_) opened_();
    return true;
}

void AudioDevice::SoundFor(std::chrono::milliseconds length) {
    if (!open_) return;
    const std::uint64_t end = loop_.clock().NowMs() + static_cast<std::uint64_t>(std::max<long long>(length.count(), 0));
    soundsEndAt_ = std::max(soundsEndAt_, end);
    ArmClose();
}

void AudioDevice::Hold() {
    ++holds_;
    ArmClose();
}

void AudioDevice::Release() {
    if (holds_ == 0) return;
    if (--holds_ == 0) {
        if (open_ && buffers_ == Buffers::Long) {
            Close();
            return;
        }
        soundsEndAt_ = std::max(soundsEndAt_, loop_.clock().NowMs());
    }
    ArmClose();
}

void AudioDevice::ArmClose() {
    if (!open_ || holds_ > 0) {
        closeTimer_.Stop();
        return;
    }
    closeTimer_.StartOnceAt(std::max(soundsEndAt_, loop_.clock().NowMs()) + silenceMs_);
}

void AudioDevice::OnSilence() {
    if (!open_ || holds_ > 0) return;
    if (mix_->Playing(-1) > 0) {
        // A sound outlasted its length (a device that fell behind): silence starts after it.
        soundsEndAt_ = loop_.clock().NowMs();
        ArmClose();
        return;
    }
    Close();
}

void AudioDevice::Close() {
    closeTimer_.Stop();
    open_ = false;
    // SDL's ALSA driver keeps a thread that looks for new cards ten times a second while its
    // subsystem is up: it goes with the device, and the next open brings it up again.
    const bool endSubsystem = DriverIs("alsa");
    worker_ = std::thread([endSubsystem, mix = mix_] {
        mix->CloseAudio();
        if (endSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_TLSCleanup();
    });
}

}  // namespace altavex
