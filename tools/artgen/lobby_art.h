// The pictures of the multiplayer lobby: the backdrop with its list panels and buttons, the lit
// buttons, the padlock of the lock button and the national markings of the four air forces,
// large and small, lit and dark.
#pragma once

#include "tools/artgen/menu_art.h"

namespace altavex::art {

void PaintLobbyScreen(const ArtContext& context);

}  // namespace altavex::art
