#include "front_end_fixture.h"

#include "dialogs/dialog_layout.h"
#include "base/file_io.h"
#include "base/ini_profile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <random>

namespace altavex::testing {

namespace fs = std::filesystem;

namespace {

fs::path DefaultInstallation() {
    const char* dir = std::getenv("ALTAVEX_INSTALL_DIR");
    return dir ? fs::path(dir) : fs::path("build/install");
}

// SDL comes up once for the whole test program: offscreen video, no real window needed.
struct SdlEnvironment : ::testing::Environment {
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_JPG);
    }
    void TearDown() override {
        IMG_Quit();
        SDL_Quit();
    }
};
const auto* const kSdl = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

}  // namespace

InstallationCopy::InstallationCopy() : previous_(fs::current_path()) {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("altavex-test-" + std::to_string(random()));
    fs::create_directories(dir_);
    fs::copy(DefaultInstallation(), dir_, fs::copy_options::recursive);
    // Movies play on threads of their own in real time, which a scripted test cannot follow: the
    // tests run without them (the player's own tests play movies).
    fs::remove_all(dir_ / "movies");
    fs::current_path(dir_);
    setenv("ALTAVEX_HOME", dir_.c_str(), 1);
}

InstallationCopy::~InstallationCopy() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(dir_, ignored);
    unsetenv("ALTAVEX_HOME");
}

void InstallationCopy::SetIni(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value) {
    ASSERT_TRUE(WriteProfileString(dir_ / file, section, key, value));
}

std::string InstallationCopy::ReadIni(const std::string& file, const std::string& section,
                                      const std::string& key) const {
    return ReadProfileString(dir_ / file, section, key, "");
}

std::string InstallationCopy::ReadFile(const std::string& file) const {
    return ReadTextFile(dir_ / file);
}

FrontEndTest::FrontEndTest() : images(installation.dir()) {
    input.SetIdleHandler([this] { RunNextStep(); });
}

bool FrontEndTest::RunNextStep() {
    if (steps_.empty()) return false;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return true;
}

FrontEndTest::~FrontEndTest() {
    frontEnd.reset();
}

int FrontEndTest::Start(const std::string& commandLine) {
    frontEnd = std::make_unique<FrontEnd>(
        FrontEndServices{clock, loop, gui, sound, images,
                         [this](const std::string& text) { systemMessages.push_back(text); }, window, nullptr,
                         [this](const std::string& text) { movieWarnings.push_back(text); }, lobbySessions,
                         nullptr, {}, lobbyWorker},
        commandLine);
    // A normal start shows the intro's pictures until their time runs out: unless a step answers
    // a dialog, let it run out. Whole seconds reach each of its deadlines exactly, so no part of a
    // step is left over.
    input.SetIdleHandler([this] {
        if (!RunNextStep()) input.Advance(1000);
    });
    struct IdleAgain {
        FrontEndTest& test;
        ~IdleAgain() {
            test.input.SetIdleHandler([t = &test] { t->RunNextStep(); });
        }
    } idleAgain{*this};
    try {
        StartFrontEnd(*frontEnd);
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return -1;
}

int FrontEndTest::Run() {
    try {
        while (!input.Empty()) loop.RunUntil([this] { return input.Empty(); });
        loop.ProcessPendingEvents();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return -1;
}

int FrontEndTest::RunToEnd() {
    const int status = Run();
    EXPECT_NE(status, -1) << "the program did not end";
    return status;
}

std::pair<int, int> FrontEndTest::MessageBoxButton(int i) {
    const Rect b = MessageBoxLayout::kButtons[i];
    const int left = (640 - MessageBoxLayout::kWidth) / 2, top = (480 - MessageBoxLayout::kHeight) / 2;
    return {left + b.x + b.w / 2, top + b.y + b.h / 2};
}

}  // namespace altavex::testing
