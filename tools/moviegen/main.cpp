// moviegen: makes the movies of the default installation.
//
//   moviegen <font file> <ffmpeg> <espeak-ng> logo <out.mpg>
//   moviegen <font file> <ffmpeg> <espeak-ng> intro <out.mpg>
//   moviegen <font file> <ffmpeg> <espeak-ng> briefing <out.mpg> <title> <map variant> <subtitles>
//
// A briefing's sound track reads out its English subtitle file (UTF-8, as the repository keeps
// it). Only surfaces are used, so no display is needed.
#include "tools/moviegen/scenes.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The subtitle blocks as sentences to speak: lines joined by blanks, blocks by a pause.
std::string Speech(const char* subtitleFile) {
    std::ifstream in(subtitleFile, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + subtitleFile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string speech;
    bool blank = false;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            if (blank) speech += " ... ";
            blank = true;
            speech += ' ';
            continue;
        }
        blank = false;
        speech += c;
    }
    return speech;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace altavex::moviegen;
    const std::string kind = argc > 4 ? argv[4] : "";
    if (!(argc == 6 && (kind == "logo" || kind == "intro")) && !(argc == 9 && kind == "briefing")) {
        std::fprintf(stderr,
                     "usage: moviegen <font file> <ffmpeg> <espeak-ng> logo|intro <out.mpg>\n"
                     "       moviegen <font file> <ffmpeg> <espeak-ng> briefing <out.mpg> <title> <variant> "
                     "<subtitles>\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "moviegen: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    const std::filesystem::path out = argv[5];
    Tools tools{argv[2], argv[3], argv[1], out.parent_path()};
    int status = 0;
    try {
        if (kind == "logo") {
            MakeLogo(tools, out);
        } else if (kind == "intro") {
            MakeIntro(tools, out);
        } else {
            MakeBriefing(tools, out, argv[6], Speech(argv[8]), std::stoi(argv[7]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moviegen: %s: %s\n", out.string().c_str(), e.what());
        std::filesystem::remove(out);
        status = 1;
    }
    TTF_Quit();
    SDL_Quit();
    return status;
}
