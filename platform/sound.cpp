#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

namespace altavex {

namespace {

constexpr int kChannel = 0;

// Posted by SDL_mixer's audio thread whenever the channel stops, so that a synchronous play sleeps
// until its sound has ended instead of asking again and again.
SDL_sem* channelStopped = nullptr;

void OnChannelStopped(int) {
    if (channelStopped) SDL_SemPost(channelStopped);
}

}  // namespace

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
        Mix_AllocateChannels(1);
        channelStopped = SDL_CreateSemaphore(0);
        Mix_ChannelFinished(OnChannelStopped);
    }
}

MixerSoundPlayer::~MixerSoundPlayer() {
    if (open_) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
    }
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (open_) Mix_CloseAudio();
    if (channelStopped) SDL_DestroySemaphore(channelStopped);
    channelStopped = nullptr;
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
    while (SDL_SemTryWait(channelStopped) == 0) {
    }  // forget the stops of earlier sounds
    if (!chunk || Mix_PlayChannel(kChannel, chunk, 0) < 0) return;
    if (mode == PlayMode::Sync) {
        // The click is heard before the button acts: sleep until the sound has ended.
        while (Mix_Playing(kChannel)) SDL_SemWaitTimeout(channelStopped, 250);
    }
}

void MixerSoundPlayer::Stop() {
    if (open_) Mix_HaltChannel(kChannel);
}

}  // namespace altavex
