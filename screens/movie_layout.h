// The movie screen: a television set whose picture tube shows the briefing movie, with a dark
// panel below it for the subtitles.
#pragma once

#include "platform/geometry.h"

namespace altavex {

inline constexpr const char* kMovieBackdrop = "res\\tvset.jpg";
// Where the movie plays, on the picture tube.
inline constexpr Rect kMovieVideo{109, 29, 423, 310};
// The subtitle panel; the caption is centred on it vertically.
inline constexpr Rect kSubtitleArea{84, 388, 479, 61};
inline constexpr int kSubtitleLeft = 87;

}  // namespace altavex
