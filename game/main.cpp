// korvane: the stand-in game. It reads the launch record the front end left, shows what it was
// asked to fly, lets the tester change the values the game hands back, and on "End flight"
// writes the return record and starts the front end again with "fromgame".
#include "base/bounded_read.h"
#include "base/file_io.h"
#include "base/file_names.h"
#include "base/player_folders.h"
#include "game/flight.h"
#include "game/flight_screen.h"
#include "platform/windowed_program.h"
#include "support/core/launch_files.h"
#include "support/korsupport.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

using namespace altavex;
namespace fs = std::filesystem;

// Far more than any recording of a flight; the name comes from the launch record.
constexpr std::size_t kMaxRecordingBytes = 64 << 20;

// Where the front end is started again and where recordings lie.
struct FrontEndPlace {
    fs::path program;
    fs::path folder;  // its working directory, which holds the recordings
};

// In a shared installation, the player's data folder and the front end beside this program; else
// the front-end folder of the installation, which holds the front end, as it always did.
std::optional<FrontEndPlace> FindFrontEnd() {
    const PlayerFolders folders = ChoosePlayerFolders(LocateInstallation());
    if (folders.perPlayer) return FrontEndPlace{ExecutableDirectory() / "frontkor", folders.data};
    char p[5][256] = {};
    if (GetKorvanePaths(p[0], p[1], p[2], p[3], p[4]) == 0 || p[0][0] == '\0') return std::nullopt;
    return FrontEndPlace{"frontkor", fs::path(p[0])};
}

// Writes the return record and the recording, then starts the front end. 0 when it runs.
int EndFlight(const GameLaunchRecord& launch, const FlightValues& values) {
    const auto place = FindFrontEnd();
    if (!place) {
        std::fprintf(stderr, "korvane: the installation does not say where the front end is\n");
        return 1;
    }
    const auto record = EncodeFrontEndReturnRecord(MakeReturnRecord(launch, values));
    if (const int result = SetFrontEndParams(record.data()); result != 0) {
        std::fprintf(stderr, "korvane: the return record could not be written (%d)\n", result);
        return 1;
    }
    if (launch.recordingMode == 1 && !launch.recordingFile.text.empty()) {
        const fs::path file = place->folder / NativePath(launch.recordingFile.text).filename();
        if (!WriteFileAtomically(file, RecordingText(launch, values))) {
            std::fprintf(stderr, "korvane: the recording %s could not be written\n", file.c_str());
        }
    }
    ProcessLaunch frontEnd{place->program, {"fromgame"}, place->folder, {}};
    if (const int error = StartProcess(frontEnd); error != 0) {
        std::fprintf(stderr, "korvane: the front end could not be started: %s\n", std::strerror(error));
        return 1;
    }
    return 0;
}

int Fly(const GameLaunchRecord& launch, const GameOptions& options) {
    const FlightValues values = ApplyOptions(StartingValues(launch), options);
    std::vector<std::string> lines = DescribeLaunch(launch);
    if (launch.recordingMode == 2) {
        const auto place = FindFrontEnd();
        const fs::path file =
            (place ? place->folder : fs::current_path()) / NativePath(launch.recordingFile.text).filename();
        BoundedRead recording = ReadRegularFile(file.string(), kMaxRecordingBytes);
        const auto bytes = recording.error ? std::nullopt : std::optional<std::string>(std::move(recording.bytes));
        for (std::string& line : ReplayLines(bytes, launch.recordingFile.text)) lines.push_back(std::move(line));
    }
    if (options.headless) {
        for (const std::string& line : lines) std::printf("%s\n", line.c_str());
        return EndFlight(launch, values);
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "korvane: no display (%s)\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        WindowedProgram program("Altavex - flight");
        bool ended = false;
        FlightScreen screen(program.gui, lines, values, [&](const FlightValues& final) {
            if (ended) return;
            ended = true;
            status = EndFlight(launch, final);
        });
        program.display.Show();
        program.display.SizeForClient(Gui::kCanvasWidth, Gui::kCanvasHeight);
        program.loop.RunUntil([&] { return ended; });
    }
    SDL_Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = ParseGameOptions(arguments);
    if (const auto* error = std::get_if<GameOptionsError>(&parsed)) {
        std::fprintf(stderr, "korvane: %s\n", error->reason.c_str());
        return 2;
    }
    std::array<std::uint8_t, kGameLaunchRecordSize> bytes{};
    if (const int result = GetGameParams(bytes.data()); result != 0) {
        std::fprintf(stderr, "korvane: no launch record from the front end (GetGameParams returned %d)\n", result);
        return 1;
    }
    const auto launch = DecodeGameLaunchRecord(bytes);
    try {
        return Fly(*launch, std::get<GameOptions>(parsed));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 1;
    }
}
