// What a screen receives: the services of ui/ and dialogs/, the run's state, the support
// library, and the registry through which it reaches the other screens and the application's
// own routines.
#pragma once

#include "run/run_state.h"
#include "run/support_library.h"
#include "dialogs/dialogs.h"
#include "platform/system_message.h"
#include "ui/ui_context.h"

namespace altavex {

class MainMenu;
class Launcher;
class OptionsScreen;
class SoundScreen;
class ControlsScreen;
class BriefingScreen;
class MovieScreen;
class IntroScreen;
class VideoPlayer;
class LobbyScreen;

// The screens, each made on first use and afterwards only hidden and shown. The front end
// (app/front_end.h) is the one implementation; a new screen adds its accessor here and defines it
// in app/front_end.cpp.
class ScreenRegistry {
public:
    virtual MainMenu& mainMenu() = 0;
    virtual Launcher& launcher() = 0;
    virtual OptionsScreen& optionsScreen() = 0;
    virtual SoundScreen& soundScreen() = 0;
    virtual ControlsScreen& controlsScreen() = 0;
    virtual BriefingScreen& briefingScreen() = 0;
    virtual MovieScreen& movieScreen() = 0;
    virtual IntroScreen& introScreen() = 0;
    // The one video player of the run (movies/video_player.h).
    virtual VideoPlayer& videoPlayer() = 0;
    virtual LobbyScreen& lobbyScreen() = 0;

    // The application's routines a screen starts. The start-up initialisation of the main
    // menu's load: version, text table, installation paths, settings and devices.
    virtual void LoadStartupState() = 0;
    // The exit routine: asks the quit question first when `askFirst`, and returns 1 when the
    // player chose to stay; otherwise it saves and ends the program.
    virtual int ExitFrontEnd(bool askFirst) = 0;
    // Reads the installation paths again; missing ones end the program with the
    // corrupt-installation message.
    virtual void LoadInstallPaths() = 0;
    // Tells the player the installation is corrupt, in the installed language, and ends.
    [[noreturn]] virtual void ReportCorruptInstallation() = 0;

protected:
    ~ScreenRegistry() = default;
};

struct ScreenContext {
    UiContext& ui;
    Dialogs& dialogs;
    RunState& run;
    SupportLibrary& support;
    ScreenRegistry& screens;
    // The plain system message box, for problems that make the front end unusable.
    const SystemMessageBox& systemMessage;
};

}  // namespace altavex
