#include "app/startup.h"

#include "run/program_end.h"
#include "run/settings.h"
#include "run/sound_devices.h"
#include "run/text_table.h"
#include "base/file_io.h"
#include "base/file_lock.h"
#include "base/file_names.h"
#include "base/letter_case.h"
#include "base/number_text.h"
#include "base/player_folders.h"
#include "base/text_encoding.h"
#include "platform/display.h"
#include "screens/main_menu.h"
#include "ui/background_window.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <span>

namespace altavex {

namespace {

// The game's program, whose time stamp the log's header notes.
#ifdef _WIN32
constexpr const char* kGameProgram = "korvane.exe";
#else
constexpr const char* kGameProgram = "korvane";
#endif

// The window's keys are kept with the player's other settings, in the frontkor.ini the exit
// routine writes; they are wanted before the window first shows, when the installation's paths
// are not loaded yet.
WindowSettings ReadWindowSettingsAtStart(FrontEnd& fe) {
    const std::string dir = fe.run().folders.perPlayer ? fe.run().SettingsDir() : fe.support().Paths().frontEndDir;
    if (dir.empty()) return {};
    const std::string file = dir + "\\frontkor.ini";
    return ReadWindowSettings(
        [&file](std::string_view section, std::string_view key) { return ReadSetting(file, section, key); });
}

}  // namespace

void StartFrontEnd(FrontEnd& fe) {
    // Asked to end by the system (a signal, the session closing): end as the exit routine does,
    // keeping the settings, without a question nobody may be there to answer.
    fe.gui().onTerminate = [&fe] { ExitFrontEnd(fe, false); };
    SettlePlayerFolders(fe);
    // Before anything is written (the log's header is the first), the installation must be ours.
    LockInstallation(fe);
    fe.backgrounds().SetEscape(true);
    // The first picture on the screen is the logo's (or the main menu's), not an empty window.
    fe.gui().loop().ProcessPendingEventsWithoutDrawing();
    const std::string startupFile = fe.run().StartupSettingsFile();
    if (EqualsIgnoringCase(ReadStartupSetting("misc", "debugbreak", startupFile), "TRUE")) fe.support().DebugBreak();
    fe.support().FrontendStarted();

    Display* display = fe.gui().display();
    const WindowSettings window = display ? ReadWindowSettingsAtStart(fe) : WindowSettings{};
    if (display) display->SetScaling(window.scaling);
    if (EqualsIgnoringCase(ReadStartupSetting("misc", "fullscreen", startupFile), "FALSE")) {
        fe.run().fullScreen = false;
        fe.backgrounds().UseWindowed(true);
        // Where the player left it, or as large as the desktop allows in whole multiples.
        if (display) display->PlaceWindow(window.place);
    } else {
        fe.run().fullScreen = true;
        fe.backgrounds().UseWindowed(false);
        fe.run().savedDisplayMode = fe.support().ChangeResolution(640, 480, 16);
        if (display) display->PlaceTopLeft();
    }
    // The variant not in use stays out of sight.
    (fe.run().fullScreen ? fe.backgrounds().windowed() : fe.backgrounds().fullscreen()).Hide();

    if (EqualsIgnoringCase(ReadStartupSetting("misc", "log", startupFile), "TRUE")) {
        // In a shared installation the game's program lies beside the front end's, not in the
        // player's working directory.
        const std::string game =
            fe.run().folders.perPlayer ? (ExecutableDirectory() / kGameProgram).string() : kGameProgram;
        if (fe.run().log.OpenLog(NativePath("frontend.log"))) fe.run().log.WriteHeader(game);
    }
    if (display) display->SetCaption("Altavex");
    fe.background().Show();
    if (display) display->Show();
    // The first picture on the screen is the logo's (or the main menu's), not an empty window.
    fe.gui().loop().ProcessPendingEventsWithoutDrawing();

    fe.mainMenu().GetFromGameData();
    fe.mainMenu().Load();
    fe.background().SetBackground({64, 255, 128});
    if (display) display->SetBackgroundColour(64, 255, 128);
}

void LoadStartupState(FrontEnd& fe) {
    fe.run().version = fe.support().Version();
    if (const std::optional<std::string> problem = LoadTextTable(fe)) ReportCorruptInstallation(fe, *problem);
    LoadInstallPaths(fe);
    InitialiseFrontEnd(fe);
}

void LoadInstallPaths(FrontEnd& fe) {
    FrontEndPaths& paths = fe.run().paths;
    paths = fe.support().Paths();
    if (paths.frontEndDir.empty() || paths.secondPath.empty() || paths.dataDir.empty() || paths.fourthPath.empty()) {
        ReportCorruptInstallation(fe, "the installation paths from the support library are incomplete");
    }
    // Settings and bindings are written there: a folder that is not there would swallow them.
    std::error_code error;
    if (!std::filesystem::is_directory(NativePath(paths.frontEndDir), error)) {
        ReportCorruptInstallation(fe, "the front-end folder " + paths.frontEndDir + " does not exist");
    }
}

void SettlePlayerFolders(FrontEnd& fe) {
    RunState& run = fe.run();
    run.folders = ChoosePlayerFolders(LocateInstallation());
    if (!run.folders.perPlayer) return;
    // The installed frontkor.ini and controls.ini are the defaults a new player starts from.
    const std::string frontEndDir = fe.support().Paths().frontEndDir;
    if (const std::optional<std::string> problem = PreparePlayerFolders(run.folders, NativePath(frontEndDir))) {
        // The front end still runs; what it cannot write is lost as any failed write is.
        std::fprintf(stderr, "Altavex: %s\n", problem->c_str());
    }
}

void LockInstallation(FrontEnd& fe) {
    // The folder whose files this front end writes: the front-end folder, or in a shared
    // installation the player's own settings folder, so that other players are not kept out.
    const std::string folder =
        fe.run().folders.perPlayer ? fe.run().folders.settings.string() : fe.support().Paths().frontEndDir;
    // Without a front-end folder there is nothing to share yet; the main menu's load reports it.
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(NativePath(folder), error)) return;
    const FileLock::Outcome outcome = fe.run().installationLock.TryAcquire(NativePath(folder));
    if (outcome == FileLock::Outcome::HeldElsewhere) {
        fe.SystemMessage(AlreadyRunningText(fe.support().LanguageCode()));
        EndProgram(1);
    }
    // Where the folder cannot be locked the front end runs all the same, only unguarded.
    if (outcome != FileLock::Outcome::Acquired) return;
    // Only this front end writes these files now: what a killed one left half-written goes.
    for (const char* name : {"frontkor.ini", "controls.ini", "controls.ini.bak"}) {
        RemoveStaleTemporaries(NativePath(folder + "\\" + name));
    }
}

void LoadSettings(FrontEnd& fe) {
    const std::string file = fe.run().SettingsFile();
    fe.run().settings = ReadFrontSettings(
        [&file](std::string_view section, std::string_view key) { return ReadSetting(file, section, key); });
    fe.run().fullScreen = fe.run().settings.fullscreen;

    fe.run().displays = DisplayDeviceTable{};
    SupportLibrary& support = fe.support();
    const int found = EnumerateDisplayDevices(
        fe.run().displays, [&support] { return support.GameDevice(); },
        [&support](int n, DisplayDevice& slot) { return support.DeviceInfo(n, slot); });
    if (found == 0) {
        fe.SystemMessage(fe.run().texts[67]);
        EndProgram(1);
    }
    SelectScreenMode(fe.run().displays, fe.run().settings.preferredX, fe.run().settings.preferredY);
}

void InitialiseFrontEnd(FrontEnd& fe) {
    RunState& run = fe.run();
    run.savedWaveVolume = fe.support().WaveVolume();
    LoadSettings(fe);
    fe.support().SetWaveVolume(run.settings.soundvolume * 11);
    const std::string controlsFile = run.ControlsFile();
    run.controls.ReadControls(controlsFile);
    if (const auto& error = run.controls.readError) {
        // Kept as it is on disk unless the player changes a binding (ControlTable::SaveControls).
        const std::string where = error->line > 0 ? ": line " + std::to_string(error->line) + " refused: " : ": ";
        run.Log(controlsFile + where + error->reason + "; the file is not rewritten unless a binding is changed");
    }
    fe.support().OpenResources(run.settings.resourcePath + run.settings.resourceFile);
    ListSoundDevices(run, fe.support());
    run.launchCodes = kLaunchCodes;
    run.startupFinished = true;
}

std::optional<std::string> LoadTextTable(FrontEnd& fe) {
    const int code = fe.support().LanguageCode();
    const char* name = LanguageFileName(code);
    if (!name) {
        fe.SystemMessage(kUnknownLanguageText);
        return "no language file for language " + std::to_string(code);
    }
    // Relative to the working directory; in a shared installation that is the player's data
    // folder, and the texts are the installation's.
    const std::string file = fe.run().folders.perPlayer ? fe.support().Paths().frontEndDir + "\\" + name : name;
    if (const std::optional<ParseError> error = LoadTextTableFile(file, fe.run().texts)) {
        return file + ": " + error->Detail();
    }
    return std::nullopt;
}

void ReportCorruptInstallation(FrontEnd& fe, std::string_view what) {
    // Whoever repairs the installation needs to know which file is to blame.
    const std::string line = what.empty() ? "Corrupt installation" : "Corrupt installation: " + std::string(what);
    fe.run().log.WriteLog(line);
    std::fprintf(stderr, "Altavex: %s\n", line.c_str());
    fe.dialogs().MessageBox(CorruptInstallationText(fe.support().LanguageCode()), 0, fe.background());
    EndProgram(1);
}

int ExitFrontEnd(FrontEnd& fe, bool askFirst) {
    // Before the settings and bindings are loaded there is nothing right to save: a frontkor.ini
    // of defaults, or one at the root when the paths are not known yet, would replace the
    // player's.
    if (!fe.run().startupFinished) EndProgram(1);
    if (askFirst && fe.dialogs().MessageBox(fe.run().texts[71], 1, fe.background()) != 0) return 1;
    if (!SaveSettings(fe.run().SettingsFile(), fe.run().settings))
        fe.run().LogUnsavedSetting("the volumes and cloud detail");
    if (const Display* display = fe.gui().display()) {
        const std::optional<WindowArea> place = display->WindowedArea();
        if (place && !SaveWindowPlace(fe.run().SettingsFile(), *place)) fe.run().LogUnsavedSetting("the window's place");
    }
    fe.run().controls.SaveControls(fe.run().ControlsFile());
    fe.support().CloseResources();
    if (fe.run().fullScreen && fe.run().savedDisplayMode != 0)
        fe.support().RestoreResolution(fe.run().savedDisplayMode);
    EndProgram(0);
}

}  // namespace altavex
