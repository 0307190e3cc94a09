// Plays one movie through the front end's video player in a real 640 x 480 window (or one a whole
// multiple as large, the canvas scaled into it), the way the intro plays, and prints the frames shown and dropped and the largest lateness (for
// scripts/bench, which measures the process's CPU time).
#include "movies/ffmpeg_movie.h"
#include "movies/movie_sound.h"
#include "movies/video_player.h"
#include "platform/sound.h"
#include "platform/system_message.h"
#include "platform/windowed_program.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// CPU seconds (user and system) of the process, or of the calling thread.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace altavex;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: movie_bench movie.mpg [multiple]\n");
        return 2;
    }
    const int multiple = argc == 3 ? std::max(1, static_cast<int>(std::strtol(argv[2], nullptr, 10))) : 1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return 1;
    setenv("ALTAVEX_MOVIE_FIGURES", "1", 1);
    int status = 0;
    {
        WindowedProgram program("Altavex movie");
        program.display.SizeForClient(640 * multiple, 480 * multiple);
        program.display.Show();
        AudioDevice audio(program.loop);
        MixerSoundPlayer effects(audio);
        MixerMovieSound sound(audio);
        TopWindow screen(program.gui, {0, 0, 640, 480});
        program.gui.AddWindow(&screen);
        screen.Show();
        LinkedDecoders decoders;
        VideoPlayer player(
            {program.gui, effects, &sound, [](const std::string& text) { ShowSystemMessage(text); }, &decoders});
        const double beforeOpen = CpuSeconds(RUSAGE_SELF);
        if (!player.OpenMovie(screen, argv[1], 0, 0, 640, 480)) status = 1;
        const double beforePlay = CpuSeconds(RUSAGE_SELF);
        const double uiBeforePlay = CpuSeconds(RUSAGE_THREAD);
        player.PlayUntilDone();
        const double afterPlay = CpuSeconds(RUSAGE_SELF);
        const double uiAfterPlay = CpuSeconds(RUSAGE_THREAD);
        player.CloseMovie();
        // Where the process's time goes: its start (the loader, SDL, the window), opening the
        // movie, and playing it, of which the user-interface thread's share.
        std::fprintf(stderr, "movie CPU: start %.3f s, open %.3f s, play %.3f s (user-interface thread %.3f s)\n",
                     beforeOpen, beforePlay - beforeOpen, afterPlay - beforePlay, uiAfterPlay - uiBeforePlay);
    }
    SDL_Quit();
    return status;
}
