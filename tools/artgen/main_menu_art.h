// The main menu's backdrop: an olive metal panel with the title plate, a porthole with a fighter
// against an evening sky, and an altimeter in the free corner.
#pragma once

#include "tools/artgen/menu_art.h"

namespace altavex::art {

MenuScreenArt MainMenuArt(const ArtContext& context);

}  // namespace altavex::art
