#include "platform/sound.h"

#include <SDL.h>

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

MixerSoundPlayer::MixerSoundPlayer(AudioDevice& device) : device_(device) {}

MixerSoundPlayer::~MixerSoundPlayer() {
    device_.WaitIdle();  // a close under way still uses the mixer
    if (device_.IsOpen()) {
        // Takes the device's lock: no report of an end runs once it returns.
        device_.Mixer().ChannelFinished(nullptr);
        device_.Mixer().HaltChannel(-1);
    }
    ChannelStops* mine = &stops_;
    openStops.compare_exchange_strong(mine, nullptr);
    ForgetChunks();
}

bool MixerSoundPlayer::Ready() {
    if (!device_.Open()) return false;
    if (setUpAt_ == device_.Opens()) return true;
    setUpAt_ = device_.Opens();
    const MixerFunctions& mix = device_.Mixer();
    mix.AllocateChannels(1);
    openStops = &stops_;
    mix.ChannelFinished(OnChannelStopped);
    if (const auto format = device_.OpenFormat(); format != chunksFormat_) {
        ForgetChunks();
        chunksFormat_ = format;
    }
    return true;
}

void MixerSoundPlayer::ForgetChunks() {
    // Only sounds loaded through an open device are kept, so the mixer is there when there are any.
    for (auto& [name, chunk] : chunks_)
        if (chunk) device_.Mixer().FreeChunk(chunk);
    chunks_.clear();
}

std::chrono::milliseconds MixerSoundPlayer::Length(const Mix_Chunk& chunk) const {
    const auto format = device_.OpenFormat();
    if (!format || format->BytesPerSecond() <= 0) return {};
    return std::chrono::milliseconds(static_cast<std::uint64_t>(chunk.alen) * 1000 /
                                     static_cast<std::uint64_t>(format->BytesPerSecond()));
}

Mix_Chunk* MixerSoundPlayer::Load(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto found = chunks_.find(key); found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = device_.Mixer().LoadWAV(key.c_str());
    if (!chunk) std::fprintf(stderr, "Altavex: cannot read the sound %s: %s\n", key.c_str(), SDL_GetError());
    chunks_.emplace(key, chunk);  // a missing sound is reported once, then stays silent
    return chunk;
}

void MixerSoundPlayer::Play(const std::filesystem::path& file, PlayMode mode) {
    if (!Ready()) return;
    const MixerFunctions& mix = device_.Mixer();
    Mix_Chunk* chunk = Load(file);
    mix.HaltChannel(kChannel);
    stops_.Arm(kChannel);  // the halt above was the end of the sound before
    if (!chunk || mix.PlayChannel(kChannel, chunk, 0) < 0) return;
    device_.SoundFor(Length(*chunk));
    if (mode == PlayMode::Sync) {
        // The click is heard before the button acts: sleep until the sound has ended.
        if (!stops_.WaitStopped(kChannel, Length(*chunk) + kStallGuard)) {
            std::fprintf(stderr, "Altavex: the sound device stalled; the sound is stopped\n");
            mix.HaltChannel(kChannel);
        }
    }
}

void MixerSoundPlayer::Stop() {
    if (device_.IsOpen()) device_.Mixer().HaltChannel(kChannel);
}

}  // namespace altavex
