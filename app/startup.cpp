#include "app/startup.h"

#include "app/program_end.h"
#include "app/sound_devices.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/core/text_encoding.h"
#include "platform/display.h"
#include "screens/main_menu.h"
#include "support/korsupport.h"
#include "support/records/display_device_record.h"
#include "ui/background_window.h"

#include <chrono>
#include <ctime>
#include <span>

namespace altavex {

namespace {

bool EqualsUpper(std::string_view value, std::string_view upper) {
    if (value.size() != upper.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(value[i])) != upper[i]) return false;
    }
    return true;
}

// A text the support library wrote into a caller buffer, up to its first zero.
std::string BufferText(const char* buffer, std::size_t size) {
    std::size_t n = 0;
    while (n < size && buffer[n] != '\0') ++n;
    return Cp1252ToUtf8(std::string_view(buffer, n));
}

// The game's program, whose time stamp the log's header notes.
#ifdef _WIN32
constexpr const char* kGameProgram = "korvane.exe";
#else
constexpr const char* kGameProgram = "korvane";
#endif

int LanguageCode() {
    std::int32_t unused = 0;
    return GetKorvaneLanguage(&unused);
}

}  // namespace

void StartFrontEnd(FrontEnd& fe) {
    // Asked to end by the system (a signal, the session closing): end as the exit routine does,
    // keeping the settings, without a question nobody may be there to answer.
    fe.gui().onTerminate = [&fe] { ExitFrontEnd(fe, false); };
    fe.backgroundFullscreen().SetEscape(true);
    fe.backgroundWindowed().SetEscape(true);
    fe.ProcessPendingEvents();
    if (EqualsUpper(ReadStartupSetting("misc", "debugbreak"), "TRUE")) KorDll_DebugBreak();
    FrontendStarted(1);

    Display* display = fe.gui().display();
    if (EqualsUpper(ReadStartupSetting("misc", "fullscreen"), "FALSE")) {
        fe.fullScreen = false;
        fe.UseWindowedBackground(true);
    } else {
        fe.fullScreen = true;
        fe.UseWindowedBackground(false);
        fe.savedDisplayMode = ChangeRes(fe.window(), 640, 480, 16);
        if (display) display->PlaceTopLeft();
    }
    // The variant not in use stays out of sight.
    (fe.fullScreen ? fe.backgroundWindowed() : fe.backgroundFullscreen()).Hide();

    if (EqualsUpper(ReadStartupSetting("misc", "log"), "TRUE")) {
        if (fe.log.OpenLog(NativePath("frontend.log"))) fe.log.WriteHeader(kGameProgram);
    }
    if (display) display->SetCaption("Altavex");
    fe.background().Show();
    if (display) {
        display->Show();
        display->SizeForClient(640, 480);
    }
    fe.ProcessPendingEvents();

    fe.mainMenu().GetFromGameData();
    fe.mainMenu().Load();
    fe.background().SetBackground({64, 255, 128});
    if (display) display->SetBackgroundColour(64, 255, 128);
}

void LoadStartupState(FrontEnd& fe) {
    char version[256];
    std::fill(std::begin(version), std::end(version), ' ');
    version[255] = '\0';
    GetKorvaneVersion(version);
    fe.version = BufferText(version, 255);

    if (!LoadTextTable(fe)) ReportCorruptInstallation(fe);
    LoadInstallPaths(fe);
    InitialiseFrontEnd(fe);
}

void LoadInstallPaths(FrontEnd& fe) {
    char p[5][256] = {};
    const std::int32_t result = GetKorvanePaths(p[0], p[1], p[2], p[3], p[4]);
    fe.paths.frontEndDir = BufferText(p[0], 256);
    fe.paths.secondPath = BufferText(p[1], 256);
    fe.paths.dataDir = BufferText(p[2], 256);
    fe.paths.fourthPath = BufferText(p[3], 256);
    if (result == 0 || fe.paths.frontEndDir.empty() || fe.paths.secondPath.empty() || fe.paths.dataDir.empty() ||
        fe.paths.fourthPath.empty()) {
        ReportCorruptInstallation(fe);
    }
}

void LoadSettings(FrontEnd& fe) {
    const std::string file = fe.SettingsFile();
    fe.settings = ReadFrontSettings(
        [&file](std::string_view section, std::string_view key) { return ReadSetting(file, section, key); });
    fe.fullScreen = fe.settings.fullscreen;

    fe.displays = DisplayDeviceTable{};
    const int found = EnumerateDisplayDevices(
        fe.displays,
        [] {
            char name[128] = {};
            return static_cast<int>(FEGetKorvane3DDevice(name));
        },
        [](int n, DisplayDevice& slot) {
            std::array<std::uint8_t, kDisplayDeviceRecordSize> record{};
            const int result = GetD3DDeviceInfo(n, record.data());
            const DisplayDeviceRecord decoded = DecodeDisplayDeviceRecord(record);
            slot.name = decoded.name;
            slot.lastMode = decoded.lastMode;
            for (std::size_t k = 0; k < slot.modes.size(); ++k) {
                slot.modes[k] = {decoded.modes[k].first, decoded.modes[k].second};
            }
            return result;
        });
    if (found == 0) {
        fe.SystemMessage(fe.texts[67]);
        EndProgram(1);
    }
    SelectScreenMode(fe.displays, fe.settings.preferredX, fe.settings.preferredY);
}

void InitialiseFrontEnd(FrontEnd& fe) {
    std::int32_t volume = 0;
    GetWaveOutVolume(&volume);
    fe.savedWaveVolume = volume;
    LoadSettings(fe);
    SetWaveOutVolume(fe.settings.soundvolume * 11);
    const std::string controlsFile = fe.paths.frontEndDir + "\\controls.ini";
    fe.controls.ReadControls(controlsFile);
    if (const auto& error = fe.controls.readError) {
        // Kept as it is on disk unless the player changes a binding (ControlTable::SaveControls).
        const std::string where = error->line > 0 ? ": line " + std::to_string(error->line) + " refused: " : ": ";
        fe.Log(controlsFile + where + error->reason + "; the file is not rewritten unless a binding is changed");
    }
    const std::string resources = Utf8ToCp1252(fe.settings.resourcePath + fe.settings.resourceFile);
    MLT_OpenResources(resources.c_str());
    ListSoundDevices(fe);
    fe.launchCodes = kLaunchCodes;
}

bool LoadTextTable(FrontEnd& fe) {
    const int code = LanguageCode();
    const char* file = LanguageFileName(code);
    if (!file) {
        fe.SystemMessage("Could not determine installation language. Reinstall Altavex.");
        return false;
    }
    return !LoadTextTableFile(file, fe.texts).has_value();
}

void ReportCorruptInstallation(FrontEnd& fe) {
    fe.MessageBox(CorruptInstallationText(LanguageCode()), 0, fe.background());
    EndProgram(1);
}

int ExitFrontEnd(FrontEnd& fe, bool askFirst) {
    if (askFirst && fe.MessageBox(fe.texts[71], 1, fe.background()) != 0) return 1;
    SaveSettings(fe.SettingsFile(), fe.settings);
    fe.controls.SaveControls("controls.ini");
    MLT_CloseResources();
    if (fe.fullScreen && fe.savedDisplayMode != 0) RestoreRes(fe.savedDisplayMode);
    EndProgram(0);
}

}  // namespace altavex
