// The front end's entry point: brings up SDL and the platform layer, runs the entry routine and
// the main loop, and turns the end of the program into the process's exit status.
#include "run/program_end.h"
#include "app/front_end.h"
#include "app/startup.h"
#include "app/wave_volume.h"
#include "movies/decoder_module.h"
#include "movies/movie_sound.h"
#include "base/file_names.h"
#include "base/player_folders.h"
#include "platform/first_frame.h"
#include "platform/windowed_program.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// The command line as one text, the way the game passes it: the words joined by single blanks.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

int Run(int argc, char** argv) {
    using namespace altavex;
    const std::string commandLine = CommandLine(argc, argv);
    // The installation's pictures, beside the program or in the installed data folder.
    const std::filesystem::path home = LocateInstallation().folder;
    // Loaded when the first movie opens, once its still is on the screen: the dynamic loader
    // takes one library at a time in the whole process, so FFmpeg's loading beside the start
    // would hold up SDL's own (the window system's libraries) until it was done.
    DecoderModule decoders(InstalledLibrary(DecoderModule::kFileName));
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Altavex: there is no display to open the front end on (%s).\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_JPG);
    int status = 0;
    {
        WindowedProgram program("Altavex");
        Display& display = program.display;
        if (SDL_Surface* icon = SDL_LoadBMP((home / "res" / "icon.bmp").string().c_str())) {
            display.SetIcon(icon);
            SDL_FreeSurface(icon);
        }
        // Prepares the sound device in the background; the device opens with the first sound.
        AudioDevice audio(program.loop);
        MixerSoundPlayer sound(audio);
        MixerMovieSound movieSound(audio);
        ImageLibrary images(home);
        FrontEnd frontEnd(
            {program.clock, program.loop, program.gui, sound, images,
             [&display](const std::string& text) { ShowSystemMessage(text, display.Window()); }, display.Window(),
             &movieSound,
             [&display](const std::string& text) { ShowWarningMessage("Korvane", text, display.Window()); },
             nullptr, &decoders, home / "res" / "stills"},
            commandLine);
        KeepWaveVolumeOnTheMixer(audio, frontEnd.support());
        try {
            StartFrontEnd(frontEnd);
            ReportFirstFrame(program.gui);
            program.loop.RunUntil([] { return false; });
        } catch (const ProgramEnd& end) {
            status = end.status;
        }
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        altavex::ShowSystemMessage(std::string("The front end cannot go on: ") + e.what());
        return 1;
    }
}
