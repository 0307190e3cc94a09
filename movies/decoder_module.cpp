/*
 * Loads the decoder library once on a thread of its own and records, under mutex_, either the
 * entry function or the reason loading failed. Preload, WhenReady and Open each start that thread
 * when it has not begun. WhenReady queues callbacks, which Load posts to their loops once it
 * finishes. Open blocks on loaded_ until ready_ is set.
 */
#include "movies/decoder_module.h"

#include "platform/event_loop.h"

#include <SDL.h>

namespace altavex {

DecoderModule::DecoderModule(std::filesystem::path library) : library_(std::move(library)) {}

DecoderModule::~DecoderModule() {
    // The thread is moved out under the lock and joined outside it, because Load takes the same
    // mutex when it finishes. Callbacks cleared here are never posted.
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        thread = std::move(thread_);
    }
    if (thread.joinable()) thread.join();
}

void DecoderModule::Preload() {
    std::lock_guard lock(mutex_);
    // thread_ stays joinable after Load returns, and ready_ stays true, so the library is loaded
    // at most once.
    if (!thread_.joinable() && !ready_) thread_ = std::thread([this] {
        Load();
        SDL_TLSCleanup();  // the error text SDL keeps for this thread, which SDL did not make
    });
}

void DecoderModule::Load() {
    OpenDecodedMovieFunction open = nullptr;
    std::string problem;
    // SDL keeps its error text per thread, so this thread's cannot be another's.
    if (void* library = SDL_LoadObject(library_.c_str())) {
        // When the entry is missing, the library is unloaded again. ready_ still becomes true,
        // with open_ left null and problem_ set.
        open = reinterpret_cast<OpenDecodedMovieFunction>(SDL_LoadFunction(library, kDecoderModuleEntry));
        if (!open) {
            problem = SDL_GetError();
            SDL_UnloadObject(library);
        }
    } else {
        problem = SDL_GetError();
    }
    std::vector<std::pair<EventLoop*, std::function<void()>>> waiting;
    {
        std::lock_guard lock(mutex_);
        open_ = open;
        if (!open) problem_ = "the movie decoder " + library_.string() + " cannot be loaded: " + problem;
        ready_ = true;
        waiting.swap(waiting_);
        // Posting under the lock: the destructor cannot clear the loops away meanwhile.
        for (auto& [loop, then] : waiting) loop->Post(std::move(then));
    }
    loaded_.notify_all();
}

bool DecoderModule::Ready() const {
    std::lock_guard lock(mutex_);
    return ready_;
}

void DecoderModule::WhenReady(EventLoop& loop, std::function<void()> then) {
    Preload();
    std::lock_guard lock(mutex_);
    if (ready_) {
        loop.Post(std::move(then));
    } else {
        waiting_.emplace_back(&loop, std::move(then));
    }
}

std::unique_ptr<DecodedMovie> DecoderModule::Open(const std::filesystem::path& file, std::string& error) {
    Preload();
    OpenDecodedMovieFunction open = nullptr;
    {
        std::unique_lock lock(mutex_);
        // Blocks the caller until Load has finished, whether or not it succeeded.
        loaded_.wait(lock, [this] { return ready_; });
        open = open_;
        if (!open) {
            error = problem_;
            return nullptr;
        }
    }
    // The module's function is called outside the lock, so other callers are not held up while a
    // file is opened. The unique_ptr takes ownership of what it returns.
    return std::unique_ptr<DecodedMovie>(open(file, error));
}

}  // namespace altavex
