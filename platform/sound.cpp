#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace altavex {

namespace {

constexpr int kChannel = 0;
// A synchronous play gives up this long after its sound should have ended: only a stalled device
// gets there.
constexpr std::chrono::milliseconds kStallGuard{2000};

// SDL_mixer reports the end of a channel's sound through one plain function, on its audio thread,
// whenever a channel stops; it hands the ends over to the open player's signals.
std::atomic<ChannelStops*> openStops{nullptr};

void OnChannelStopped(int channel) {
    if (ChannelStops* stops = openStops.load()) stops->Stopped(channel);
}

}  // namespace

ChannelStops::ChannelStops(int channels)
    : count_(std::max(channels, 0)), channels_(std::make_unique<Channel[]>(static_cast<std::size_t>(count_))) {}

ChannelStops::Channel* ChannelStops::At(int channel) const {
    return channel >= 0 && channel < count_ ? &channels_[static_cast<std::size_t>(channel)] : nullptr;
}

void ChannelStops::Arm(int channel) {
    if (Channel* c = At(channel)) {
        std::lock_guard lock(c->mutex);
        c->hasStopped = false;
    }
}

void ChannelStops::Stopped(int channel) {
    Channel* c = At(channel);
    if (!c) return;
    {
        std::lock_guard lock(c->mutex);
        c->hasStopped = true;
    }
    c->stopped.notify_all();
}

bool ChannelStops::HasStopped(int channel) const {
    const Channel* c = At(channel);
    if (!c) return true;  // a channel the mixer does not have plays nothing
    std::lock_guard lock(c->mutex);
    return c->hasStopped;
}

bool ChannelStops::WaitStopped(int channel, std::chrono::milliseconds limit) {
    Channel* c = At(channel);
    if (!c) return true;
    std::unique_lock lock(c->mutex);
    return c->stopped.wait_for(lock, limit, [c] { return c->hasStopped; });
}

std::size_t RecordingSoundPlayer::Count(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(played.begin(), played.end(), [&](const Played& p) { return p.name == name; }));
}

MixerSoundPlayer::MixerSoundPlayer() {
    auto tryOpen = [] {
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        return Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    };
    open_ = tryOpen();
    if (!open_) {
        // No sound card: SDL's dummy driver keeps the timing of sounds without making any noise.
        std::fprintf(stderr, "Altavex: no sound device (%s); sounds are silent\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        open_ = tryOpen();
    }
    if (open_) {
        stops_ = std::make_unique<ChannelStops>(Mix_AllocateChannels(1));
        openStops = stops_.get();
        Mix_ChannelFinished(OnChannelStopped);
    }
}

MixerSoundPlayer::~MixerSoundPlayer() {
    if (open_) {
        // Takes the device's lock: no report of an end runs once it returns.
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
    }
    ChannelStops* mine = stops_.get();
    openStops.compare_exchange_strong(mine, nullptr);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (open_) Mix_CloseAudio();
}

std::chrono::milliseconds MixerSoundPlayer::Length(const Mix_Chunk& chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) return {};
    const std::uint64_t bytesPerSecond =
        static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    if (bytesPerSecond == 0) return {};
    return std::chrono::milliseconds(static_cast<std::uint64_t>(chunk.alen) * 1000 / bytesPerSecond);
}

Mix_Chunk* MixerSoundPlayer::Load(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto found = chunks_.find(key); found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) std::fprintf(stderr, "Altavex: cannot read the sound %s: %s\n", key.c_str(), Mix_GetError());
    chunks_.emplace(key, chunk);  // a missing sound is reported once, then stays silent
    return chunk;
}

void MixerSoundPlayer::Play(const std::filesystem::path& file, PlayMode mode) {
    if (!open_) return;
    Mix_Chunk* chunk = Load(file);
    Mix_HaltChannel(kChannel);
    stops_->Arm(kChannel);  // the halt above was the end of the sound before
    if (!chunk || Mix_PlayChannel(kChannel, chunk, 0) < 0) return;
    if (mode == PlayMode::Sync) {
        // The click is heard before the button acts: sleep until the sound has ended.
        if (!stops_->WaitStopped(kChannel, Length(*chunk) + kStallGuard)) {
            std::fprintf(stderr, "Altavex: the sound device stalled; the sound is stopped\n");
            Mix_HaltChannel(kChannel);
        }
    }
}

void MixerSoundPlayer::Stop() {
    if (open_) Mix_HaltChannel(kChannel);
}

}  // namespace altavex
