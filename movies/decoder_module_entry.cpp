// The one symbol the decoder module exports (the rest stays inside it, see movies/CMakeLists.txt).
#include "movies/ffmpeg_movie.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) altavex::DecodedMovie* altavex_open_decoded_movie_v2(
    const std::filesystem::path& file, std::string& error) {
    return altavex::OpenFfmpegMovie(file, error).release();
}

// The entry must keep the type the program calls it through.
static_assert(std::is_same_v<decltype(&altavex_open_decoded_movie_v2), altavex::OpenDecodedMovieFunction>);
