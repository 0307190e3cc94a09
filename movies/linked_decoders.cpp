// Kept apart from movies/ffmpeg_movie.cpp: the decoder module has no event loop to post to.
#include "movies/ffmpeg_movie.h"

#include "platform/event_loop.h"

namespace altavex {

void LinkedDecoders::WhenReady(EventLoop& loop, std::function<void()> then) {
    loop.Post(std::move(then));
}

}  // namespace altavex
