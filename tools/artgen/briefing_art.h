// The pictures of the briefing screen (the desk, the framed map area, the paper, the buttons and
// the state pictures of its three toggles) and the mission maps of the default installation.
#pragma once

#include "tools/artgen/menu_art.h"

namespace altavex::art {

void PaintBriefingScreen(const ArtContext& context);

// The 255 x 255 maps of the default missions, into `mapsDir` (the installation's maps/ folder).
void PaintMissionMaps(const ArtContext& context, const std::filesystem::path& mapsDir);

}  // namespace altavex::art
