// One run of the front end: the process-wide state that every screen shares, the platform
// services the screens use, and the windows, screens and dialogs, each created on first use and
// afterwards only hidden and shown.
#pragma once

#include "app/controls_file.h"
#include "app/display_devices.h"
#include "app/front_end_log.h"
#include "app/settings.h"
#include "app/text_table.h"
#include "platform/core/clock.h"
#include "platform/event_loop.h"
#include "platform/gui.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "platform/system_message.h"
#include "support/records/launch_codes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace altavex {

class BackgroundWindow;
class MainMenu;
class Launcher;
class OptionsScreen;
class SoundScreen;
class ControlsScreen;
class BriefingScreen;
class MessageBoxDialog;
class RequesterDialog;
class InputBoxDialog;

// The names of the 17 fields of the support library's music device table; an empty name is no
// device.
using MusicDeviceTable = std::array<std::string, 17>;

struct InstallPaths {
    std::string frontEndDir;  // frontkor.ini, controls.ini, res\ sounds and pictures, missions\ .
    std::string secondPath;
    std::string dataDir;  // maps\, movies\, subtitles\ .
    std::string fourthPath;
};

// What a run needs from the platform; the program passes the real ones, tests their doubles.
struct FrontEndServices {
    const Clock& clock;
    EventLoop& loop;
    Gui& gui;
    SoundPlayer& sound;
    ImageLibrary& images;
    SystemMessageBox systemMessage;
    SDL_Window* window = nullptr;  // the real window, for the support library; null in tests
};

class FrontEnd {
public:
    FrontEnd(FrontEndServices services, std::string commandLine);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // ---- services ----
    const Clock& clock() const { return services_.clock; }
    EventLoop& loop() { return services_.loop; }
    Gui& gui() { return services_.gui; }
    SoundPlayer& sound() { return services_.sound; }
    ImageLibrary& images() { return services_.images; }
    SDL_Window* window() const { return services_.window; }
    void ProcessPendingEvents() { services_.loop.ProcessPendingEvents(); }
    // The plain system message box, for problems that make the front end unusable.
    void SystemMessage(const std::string& text) { services_.systemMessage(text); }
    // Plays a sound under FrontEndDir, named as the screens name it ("\res\click1.wav").
    void PlaySound(std::string_view name, PlayMode mode);
    // frontkor.ini under FrontEndDir, as ReadSetting and WriteSetting take it.
    std::string SettingsFile() const { return paths.frontEndDir + "\\frontkor.ini"; }
    // Writes a log line when logging is on in the settings.
    void Log(std::string_view line);

    // ---- shared state ----
    std::string commandLine;
    FrontSettings settings;
    TextTable texts;
    InstallPaths paths;
    std::string version;
    DisplayDeviceTable displays;
    ControlTable controls;
    std::array<std::string, 1025> requesterList;
    LaunchCodeTable launchCodes{};
    std::int32_t savedWaveVolume = 0;
    std::int32_t savedDisplayMode = 0;
    bool fullScreen = true;
    bool musicDevicesAvailable = false;
    // The music (MIDI output) devices listed at start-up.
    MusicDeviceTable musicDeviceNames;
    bool soundDevicesAvailable = false;
    // Sound device option and music device index, handed to the game with every launch.
    std::int32_t soundDeviceOption = 0;
    std::int32_t musicDeviceIndex = 0;
    FrontEndLog log;

    // ---- windows, screens and dialogs ----
    BackgroundWindow& backgroundFullscreen();
    BackgroundWindow& backgroundWindowed();
    // The variant in use, chosen by the entry routine.
    BackgroundWindow& background();
    void UseWindowedBackground(bool windowed) { windowed_ = windowed; }
    // Each screen and dialog is made on first use by its accessor, which lives in the screen's or
    // dialog's own source file, and is kept until the run ends.
    MainMenu& mainMenu();
    Launcher& launcher();
    OptionsScreen& optionsScreen();
    SoundScreen& soundScreen();
    ControlsScreen& controlsScreen();
    BriefingScreen& briefingScreen();

    // The dialogs, each modal over `owner`.
    std::int16_t MessageBox(const std::string& text, std::int16_t comb, Widget& owner);
    std::int16_t Requester(Widget& owner, int numentries);
    std::string InputBox(const std::string& defaulttext, Widget& owner);
    MessageBoxDialog& messageBox();
    RequesterDialog& requester();
    InputBoxDialog& inputBox();

private:
    // Makes a screen or dialog once and keeps it; later calls return the same one.
    template <class T>
    T& Lazily(T*& slot) {
        if (!slot) {
            auto made = std::make_unique<T>(*this);
            slot = made.get();
            owned_.push_back(std::move(made));
        }
        return *slot;
    }

    FrontEndServices services_;
    bool windowed_ = false;
    std::unique_ptr<BackgroundWindow> backgroundFullscreen_, backgroundWindowed_;
    // Screens and dialogs, destroyed before the background windows that hold them.
    std::vector<std::unique_ptr<Widget>> owned_;
    MainMenu* mainMenu_ = nullptr;
    Launcher* launcher_ = nullptr;
    OptionsScreen* optionsScreen_ = nullptr;
    SoundScreen* soundScreen_ = nullptr;
    ControlsScreen* controlsScreen_ = nullptr;
    BriefingScreen* briefingScreen_ = nullptr;
    MessageBoxDialog* messageBox_ = nullptr;
    RequesterDialog* requester_ = nullptr;
    InputBoxDialog* inputBox_ = nullptr;
};

}  // namespace altavex
