// SDL_mixer, loaded when the sound device first opens rather than with the program: its own
// libraries (synthesizers, sound servers, file codecs) take a good part of the start-up to load,
// and the first pictures need none of them. <SDL_mixer.h> gives the types and constants only;
// every call goes through the table of functions resolved from the loaded library.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

namespace altavex {

struct MixerFunctions {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QueryFormat = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HookMusic) HookMusic = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&::Mix_MasterVolume) MasterVolume = nullptr;

    // Mix_LoadWAV and Mix_PlayChannel are macros over these.
    Mix_Chunk* LoadWAV(const char* file) const { return LoadWAV_RW(SDL_RWFromFile(file, "rb"), 1); }
    int PlayChannel(int channel, Mix_Chunk* chunk, int loops) const {
        return PlayChannelTimed(channel, chunk, loops, -1);
    }
};

class MixerLibrary {
public:
    static constexpr const char* kFileName = "libSDL2_mixer-2.0.so.0";

    explicit MixerLibrary(std::string fileName = kFileName) : fileName_(std::move(fileName)) {}
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;
    // The library stays loaded to the end of the process: the mixer's thread and callbacks may
    // still run while static objects go.

    // The process's own mixer, which the sound device uses unless it is given another.
    static MixerLibrary& Process();

    // Loads the library the first time (on any thread, once); null when it cannot be loaded or
    // lacks a function, after one line on stderr.
    const MixerFunctions* Get();
    // Whether a Get has loaded it; never loads.
    bool Loaded() const;

private:
    void Load();

    std::string fileName_;
    std::once_flag once_;
    MixerFunctions functions_;
    std::atomic<bool> loaded_ = false;
};

}  // namespace altavex
