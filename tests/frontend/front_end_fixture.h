// A whole front end on a private copy of the default installation, driven by a script of input
// and a clock the test advances: nothing sleeps, nothing is drawn to a real screen, sounds are
// recorded instead of played.
#pragma once

#include "run/program_end.h"
#include "app/front_end.h"
#include "app/startup.h"
#include "platform/event_source.h"
#include "platform/fonts.h"
#include "platform/gui.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace altavex::testing {

// Copies the default installation that the build laid out into a fresh folder, makes it the
// working directory and the support library's installation, and removes it afterwards.
class InstallationCopy {
public:
    InstallationCopy();
    ~InstallationCopy();
    const std::filesystem::path& dir() const { return dir_; }
    // Replaces or adds a line in one of the installation's INI files.
    void SetIni(const std::string& file, const std::string& section, const std::string& key, const std::string& value);
    std::string ReadIni(const std::string& file, const std::string& section, const std::string& key) const;
    std::string ReadFile(const std::string& file) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

class FrontEndTest : public ::testing::Test {
protected:
    FrontEndTest();
    ~FrontEndTest() override;

    // Runs the entry routine with this command line; returns the exit status when it ended the
    // program on the way, or -1 when the main menu came up. On a normal start the intro's
    // pictures stay until their time has run out.
    int Start(const std::string& commandLine = "");
    // Runs the queued script to its end. Returns the exit status if the program ended, else -1.
    int Run();
    // Runs the queued script until the program ends; fails the test when it does not.
    int RunToEnd();

    // The centre of a rectangle, on the canvas.
    static std::pair<int, int> Centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    void MoveTo(int x, int y) { input.Push(InputEvent::Move(x, y)); }
    void ClickAt(int x, int y) { input.Click(x, y); }
    // Where the message box's buttons are on the canvas.
    static std::pair<int, int> MessageBoxButton(int i);

    // The one way to answer a dialog: steps queued here run, one at a time, when the program waits
    // for input with none left in the script, that is when the dialog is up. A step checks what it
    // likes and queues the input that answers.
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Runs the next queued step; false when there is none. For a test whose steps also run
    // outside dialogs, when the script is used up.
    bool RunNextStep();
    // Clicks button i (0 tick, 1 single tick, 2 cross) of the next message box that waits.
    void AnswerMessageBox(int i) {
        Then([this, i] { ClickAt(MessageBoxButton(i).first, MessageBoxButton(i).second); });
    }
    // A settings value as the file holds it, leading blank and all.
    std::string RawSetting(const std::string& key) const {
        const std::string text = installation.ReadFile("frontkor.ini");
        const std::string start = "\n" + key + "=";
        const auto at = text.find(start);
        if (at == std::string::npos) return "(missing)";
        const auto from = at + start.size();
        return text.substr(from, text.find_first_of("\r\n", from) - from);
    }

    InstallationCopy installation;
    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    FontLibrary fonts;
    Gui gui{loop, fonts};
    RecordingSoundPlayer sound;
    ImageLibrary images;
    std::vector<std::string> systemMessages;
    // What the video player reported (the tests' installation has no movies).
    std::vector<std::string> movieWarnings;
    // The sessions the lobby uses, set before the start; null: the support library's.
    SessionCalls* lobbySessions = nullptr;
    // Where the lobby's session calls run, set before the start; empty: the front end's choice.
    std::function<std::unique_ptr<NetworkWorker>(SessionCalls&)> lobbyWorker;
    // The real window the front end is given, set before the start; null: none, as most tests need.
    SDL_Window* window = nullptr;
    std::unique_ptr<FrontEnd> frontEnd;

private:
    std::deque<std::function<void()>> steps_;
};

}  // namespace altavex::testing
