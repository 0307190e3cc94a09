// The front end's life cycle: the entry routine, the start-up initialisation that the main menu's
// load performs, and the exit routine that every way out goes through.
#pragma once

#include "app/front_end.h"

#include <optional>
#include <string>
#include <string_view>

namespace altavex {

// The entry routine, up to the main menu on screen. The main loop runs after it.
void StartFrontEnd(FrontEnd& frontEnd);

// Version text, text table, installation paths and InitialiseFrontEnd, in this order: the first
// part of the main menu's load.
void LoadStartupState(FrontEnd& frontEnd);

// Asks the quit question when `askFirst`; returns 1 when the player chose to stay. Otherwise saves
// the settings and the controls, closes the language resources, restores the display and ends
// the program.
int ExitFrontEnd(FrontEnd& frontEnd, bool askFirst);

// Installation paths from the support library; missing ones, or a front-end folder that does not
// exist, end the program with the corrupt-installation message.
void LoadInstallPaths(FrontEnd& frontEnd);
// Chooses where this player's files go (base/player_folders.h); in a shared installation makes
// the player's folders on first start, with the installed settings and bindings, and works in
// the player's data folder from then on.
void SettlePlayerFolders(FrontEnd& fe);
// Locks the installation for this front end, and removes what a killed one left half-written of
// the files it writes. When another front end holds the lock, says so in a system message and
// ends with status 1 before anything is written.
void LockInstallation(FrontEnd& frontEnd);
void InitialiseFrontEnd(FrontEnd& frontEnd);
// Fills FrontSettings, lists the display devices and chooses the screen mode. Without a 3D device
// the program ends with text 67.
void LoadSettings(FrontEnd& frontEnd);
// The text file of the installed language; what is wrong with it when it cannot be used (the
// file and the reason).
std::optional<std::string> LoadTextTable(FrontEnd& frontEnd);
// The corrupt-installation message, then the end with status 1, nothing saved. `what` names the
// missing or damaged file or path for the log and standard error.
[[noreturn]] void ReportCorruptInstallation(FrontEnd& frontEnd, std::string_view what = {});

}  // namespace altavex
