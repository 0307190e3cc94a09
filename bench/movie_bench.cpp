// Plays one movie through the front end's video player in a real 640 x 480 window, the way the
// intro plays, and prints the frames shown and dropped and the largest lateness (for
// scripts/bench, which measures the process's CPU time).
#include "movies/ffmpeg_movie.h"
#include "movies/movie_sound.h"
#include "movies/video_player.h"
#include "platform/sound.h"
#include "platform/system_message.h"
#include "platform/windowed_program.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    using namespace altavex;
    if (argc != 2) {
        std::fprintf(stderr, "usage: movie_bench movie.mpg\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return 1;
    setenv("ALTAVEX_MOVIE_FIGURES", "1", 1);
    int status = 0;
    {
        WindowedProgram program("Altavex movie");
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
        if (!player.OpenMovie(screen, argv[1], 0, 0, 640, 480)) status = 1;
        player.PlayUntilDone();
        player.CloseMovie();
    }
    SDL_Quit();
    return status;
}
