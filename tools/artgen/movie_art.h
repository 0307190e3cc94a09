// The pictures of the movies' screens: the television set of the movie screen, and the title
// pictures of the three editions and the demo pictures that the intro shows after the movies.
#pragma once

#include "tools/artgen/menu_art.h"

namespace altavex::art {

void PaintTelevision(const ArtContext& context);
void PaintIntroPictures(const ArtContext& context);

}  // namespace altavex::art
