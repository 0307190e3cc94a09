/*
 * Builds the front end's shared objects from the platform services and gives every screen the one
 * ScreenContext. Each screen is created the first time its accessor is called, and all screens are
 * destroyed before the shared objects they use. The four application routines are forwarded to the
 * free functions of app/startup, which receive the whole FrontEnd.
 */
#include "app/front_end.h"

#include "app/startup.h"
#include "screens/briefing_screen.h"
#include "screens/controls_screen.h"
#include "screens/intro_screen.h"
#include "screens/launcher.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/main_menu.h"
#include "screens/movie_screen.h"
#include "screens/options_screen.h"
#include "screens/sound_screen.h"

namespace altavex {

// Members are built in the header's declaration order, so every initialiser reads services_ and
// never the moved-from parameter. Closing the background window runs ExitFrontEnd with the quit
// question.
FrontEnd::FrontEnd(FrontEndServices services, std::string commandLine)
    : services_(std::move(services)),
      support_(services_.window),
      sounds_(services_.sound, run_.paths.frontEndDir),
      backgrounds_(services_.gui, [this] { return ExitFrontEnd(true); }),
      ui_{services_.gui, services_.images, sounds_,
          backgrounds_,  run_.texts,       [this](std::string_view line) { run_.Log(line); }},
      dialogs_(ui_),
      context_{ui_, dialogs_, run_, support_, *this, services_.systemMessage} {
    run_.commandLine = std::move(commandLine);
}

FrontEnd::~FrontEnd() {
    // Newest first: a screen may refer to those made before it.
    introScreen_.reset();
    // These resets run in the destructor body, before any member is destroyed. So every screen
    // goes while the context, dialogs, UI and background windows it was given still exist.
    movieScreen_.reset();
    videoPlayer_.reset();
    lobbyScreen_.reset();
    briefingScreen_.reset();
    controlsScreen_.reset();
    soundScreen_.reset();
    optionsScreen_.reset();
    mainMenu_.reset();
    launcher_.reset();
}

MainMenu& FrontEnd::mainMenu() {
    return Lazily(mainMenu_);
}

Launcher& FrontEnd::launcher() {
    return Lazily(launcher_);
}

OptionsScreen& FrontEnd::optionsScreen() {
    return Lazily(optionsScreen_);
}

SoundScreen& FrontEnd::soundScreen() {
    return Lazily(soundScreen_);
}

ControlsScreen& FrontEnd::controlsScreen() {
    return Lazily(controlsScreen_);
}

BriefingScreen& FrontEnd::briefingScreen() {
    return Lazily(briefingScreen_);
}

MovieScreen& FrontEnd::movieScreen() {
    return Lazily(movieScreen_);
}

IntroScreen& FrontEnd::introScreen() {
    return Lazily(introScreen_);
}

VideoPlayer& FrontEnd::videoPlayer() {
    if (!videoPlayer_) {
        videoPlayer_ = std::make_unique<VideoPlayer>(
            VideoPlayerServices{services_.gui, services_.sound, services_.movieSound, services_.movieWarning,
                                services_.movieDecoders, services_.movieStills});
    }
    return *videoPlayer_;
}

LobbyScreen& FrontEnd::lobbyScreen() {
    if (!lobbyScreen_) {
        // An injected SessionCalls is used when present; otherwise the lobby reaches the support
        // library's sessions through sessions_. The flag passed next tells the lobby which of the
        // two it got, and an empty lobbyWorker function yields a null worker.
        SessionCalls& sessions = services_.sessions ? *services_.sessions : sessions_;
        lobbyScreen_ = std::make_unique<LobbyScreen>(context_, sessions, services_.sessions != nullptr,
                                                     services_.lobbyWorker ? services_.lobbyWorker(sessions) : nullptr);
    }
    return *lobbyScreen_;
}

void FrontEnd::LoadStartupState() {
    // Qualified because inside the class the unqualified name finds this member and would call
    // itself.
    altavex::LoadStartupState(*this);
}

int FrontEnd::ExitFrontEnd(bool askFirst) {
    return altavex::ExitFrontEnd(*this, askFirst);
}

void FrontEnd::LoadInstallPaths() {
    altavex::LoadInstallPaths(*this);
}

void FrontEnd::ReportCorruptInstallation() {
    altavex::ReportCorruptInstallation(*this);
}

}  // namespace altavex
