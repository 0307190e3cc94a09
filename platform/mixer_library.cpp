/*
 * Loads SDL_mixer by its file name at the first Get and resolves each function the sound code
 * calls into a MixerFunctions table. std::call_once runs Load once for each MixerLibrary, even
 * when several threads call Get at the same moment. A library that cannot be opened, or that lacks
 * a function, leaves loaded_ false, so Get keeps returning null.
 */
#include "platform/mixer_library.h"

#include "platform/function_lookup.h"

#include <SDL.h>

#include <cstdio>

namespace altavex {

MixerLibrary& MixerLibrary::Process() {
    static MixerLibrary library;
    return library;
}

const MixerFunctions* MixerLibrary::Get() {
    std::call_once(once_, [this] { Load(); });
    // loaded_ turns true only after functions_ is filled, so a non-null result is a complete
    // table.
    return loaded_ ? &functions_ : nullptr;
}

bool MixerLibrary::Loaded() const {
    return loaded_;
}

void MixerLibrary::Load() {
    void* library = SDL_LoadObject(fileName_.c_str());
    if (!library) {
        std::fprintf(stderr, "Altavex: no sound mixer (%s); sounds are silent\n", SDL_GetError());
        return;
    }
    FunctionLookup resolve(library);
    MixerFunctions f;
    resolve(f.OpenAudio, "Mix_OpenAudio");
    resolve(f.CloseAudio, "Mix_CloseAudio");
    resolve(f.QueryFormat, "Mix_QuerySpec");
    resolve(f.AllocateChannels, "Mix_AllocateChannels");
    resolve(f.ChannelFinished, "Mix_ChannelFinished");
    resolve(f.HaltChannel, "Mix_HaltChannel");
    resolve(f.LoadWAV_RW, "Mix_LoadWAV_RW");
    resolve(f.FreeChunk, "Mix_FreeChunk");
    resolve(f.PlayChannelTimed, "Mix_PlayChannelTimed");
    resolve(f.HookMusic, "Mix_HookMusic");
    resolve(f.Playing, "Mix_Playing");
    resolve(f.SetPostMix, "Mix_SetPostMix");
    resolve(f.MasterVolume, "Mix_MasterVolume");
    // One missing name rejects the whole library, so the table is never published half filled.
    if (const char* missing = resolve.Missing()) {
        std::fprintf(stderr, "Altavex: the sound mixer %s lacks %s; sounds are silent\n", fileName_.c_str(), missing);
        SDL_UnloadObject(library);
        return;
    }
    functions_ = f;
    loaded_ = true;
}

}  // namespace altavex
