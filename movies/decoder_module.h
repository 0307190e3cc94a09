// The decoder module (movies/decoded_movie.h), loaded with SDL_LoadObject on a thread of its own:
// FFmpeg's libraries take longer to load than the program needs to show its first picture, and a
// start that plays no movie may not need them at all. Once loaded, the library stays until the
// process ends.
#pragma once

#include "movies/decoded_movie.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace altavex {

class DecoderModule final : public MovieDecoders {
public:
    // The module's file name, beside the program.
    static constexpr const char* kFileName = "libaltavex_movie_decoder.so";

    // Nothing is loaded before Preload, WhenReady or Open.
    explicit DecoderModule(std::filesystem::path library);
    // Waits for the loading thread, which posts nothing once this returns.
    ~DecoderModule() override;
    DecoderModule(const DecoderModule&) = delete;
    DecoderModule& operator=(const DecoderModule&) = delete;

    // Starts loading on the module's thread, unless that has begun already.
    void Preload();

    bool Ready() const override;
    void WhenReady(EventLoop& loop, std::function<void()> then) override;
    // When the module cannot be loaded, `error` names it and says why.
    std::unique_ptr<DecodedMovie> Open(const std::filesystem::path& file, std::string& error) override;

private:
    void Load();

    const std::filesystem::path library_;
    mutable std::mutex mutex_;
    std::condition_variable loaded_;
    bool ready_ = false;
    OpenDecodedMovieFunction open_ = nullptr;  // null when ready: the module cannot be used
    std::string problem_;
    std::vector<std::pair<EventLoop*, std::function<void()>>> waiting_;
    std::thread thread_;
};

}  // namespace altavex
