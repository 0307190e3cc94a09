// One run of the front end: the run's state, the services the layers below receive, and the
// registry of the screens, each made on first use and afterwards only hidden and shown. Every
// screen accessor is defined in app/front_end.cpp.
#pragma once

#include "run/run_state.h"
#include "run/support_library.h"
#include "dialogs/dialogs.h"
#include "movies/movie_sound.h"
#include "movies/video_player.h"
#include "net/library_sessions.h"
#include "net/network_worker.h"
#include "base/clock.h"
#include "platform/event_loop.h"
#include "platform/gui.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "platform/system_message.h"
#include "screens/screen_context.h"
#include "ui/background_window.h"
#include "ui/ui_context.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace altavex {

// What a run needs from the platform; the program passes the real ones, tests their doubles.
struct FrontEndServices {
    const Clock& clock;
    EventLoop& loop;
    Gui& gui;
    SoundPlayer& sound;
    ImageLibrary& images;
    SystemMessageBox systemMessage;
    SDL_Window* window = nullptr;  // the real window, for the support library; null in tests
    // Where movies play their sound; null: movies play without it, on the program's clock.
    MovieSound* movieSound = nullptr;
    // The video player's message box, titled "Korvane" with the exclamation icon.
    SystemMessageBox movieWarning;
    // The sessions the lobby uses; null: the support library's.
    SessionCalls* sessions = nullptr;
    // Where the movies' decoders come from; null: no movie can be opened.
    MovieDecoders* movieDecoders = nullptr;
    // The stills of the movies' first pictures (VideoPlayerServices::stills).
    std::filesystem::path movieStills{};
    // Where the lobby's session calls run; empty: a thread of its own, or at once with `sessions`.
    std::function<std::unique_ptr<NetworkWorker>(SessionCalls&)> lobbyWorker{};
};

class FrontEnd final : public ScreenRegistry {
public:
    FrontEnd(FrontEndServices services, std::string commandLine);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    RunState& run() { return run_; }
    SupportLibrary& support() { return support_; }
    UiContext& ui() { return ui_; }
    Dialogs& dialogs() { return dialogs_; }
    BackgroundWindows& backgrounds() { return backgrounds_; }
    // The variant in use, chosen by the entry routine.
    BackgroundWindow& background() { return backgrounds_.InUse(); }
    Gui& gui() { return services_.gui; }
    void ProcessPendingEvents() { services_.loop.ProcessPendingEvents(); }
    // The plain system message box, for problems that make the front end unusable.
    void SystemMessage(const std::string& text) { services_.systemMessage(text); }

    // ---- the screens ----
    MainMenu& mainMenu() override;
    Launcher& launcher() override;
    OptionsScreen& optionsScreen() override;
    SoundScreen& soundScreen() override;
    ControlsScreen& controlsScreen() override;
    BriefingScreen& briefingScreen() override;
    MovieScreen& movieScreen() override;
    IntroScreen& introScreen() override;
    VideoPlayer& videoPlayer() override;
    LobbyScreen& lobbyScreen() override;

    // ---- the application's routines, app/startup.h ----
    void LoadStartupState() override;
    int ExitFrontEnd(bool askFirst) override;
    void LoadInstallPaths() override;
    [[noreturn]] void ReportCorruptInstallation() override;

private:
    // Makes a screen once and keeps it; later calls return the same one.
    template <class T>
    T& Lazily(std::unique_ptr<T>& slot) {
        if (!slot) slot = std::make_unique<T>(context_);
        return *slot;
    }

    FrontEndServices services_;
    RunState run_;
    SupportLibrary support_;
    MenuSounds sounds_;
    BackgroundWindows backgrounds_;
    UiContext ui_;
    Dialogs dialogs_;
    ScreenContext context_;
    // The support library's sessions, as the lobby reaches them.
    LibrarySessions sessions_;
    // Destroyed before the background windows that hold them: newest first.
    std::unique_ptr<Launcher> launcher_;
    std::unique_ptr<MainMenu> mainMenu_;
    std::unique_ptr<OptionsScreen> optionsScreen_;
    std::unique_ptr<SoundScreen> soundScreen_;
    std::unique_ptr<ControlsScreen> controlsScreen_;
    std::unique_ptr<BriefingScreen> briefingScreen_;
    std::unique_ptr<MovieScreen> movieScreen_;
    std::unique_ptr<IntroScreen> introScreen_;
    std::unique_ptr<VideoPlayer> videoPlayer_;
    std::unique_ptr<LobbyScreen> lobbyScreen_;
};

}  // namespace altavex
