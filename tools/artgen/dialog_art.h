// The dialogs' pictures: the backdrops of the message box, the list requester and the input box,
// and their buttons and lamps, with the file names and sizes of dialogs/dialog_layout.h.
#pragma once

#include "tools/artgen/menu_art.h"

namespace altavex::art {

void PaintDialogs(const ArtContext& context);

}  // namespace altavex::art
