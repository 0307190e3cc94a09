// The pictures of the options screens: the options hub, the sound and music screen with its
// volume fittings and lamps, and the controls screen with its list and its input panel.
#pragma once

#include "tools/artgen/menu_art.h"

namespace altavex::art {

void PaintOptionsScreens(const ArtContext& context);

}  // namespace altavex::art
