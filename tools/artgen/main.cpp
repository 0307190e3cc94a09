// artgen: paints the pictures and makes the sounds of the default installation.
//
//   artgen <font file> <installation folder> <icons folder> <application id>
//
// Everything goes into the installation's res/ folder, the mission maps into its maps/ folder,
// the desktop icons of a system-wide installation into the icons folder.
// Only surfaces are used, so no display is needed.
#include "screens/main_menu_layout.h"
#include "tools/artgen/briefing_art.h"
#include "tools/artgen/dialog_art.h"
#include "tools/artgen/lobby_art.h"
#include "tools/artgen/main_menu_art.h"
#include "tools/artgen/menu_art.h"
#include "tools/artgen/movie_art.h"
#include "tools/artgen/options_art.h"
#include "tools/artgen/sounds.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    using namespace altavex;
    if (argc != 5) {
        std::fprintf(stderr, "usage: artgen <font file> <installation folder> <icons folder> <application id>\n");
        return 2;
    }
    art::ArtContext context{std::filesystem::path(argv[2]) / "res", argv[1]};
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG) == 0) {
        std::fprintf(stderr, "artgen: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    try {
        std::filesystem::create_directories(context.resDir);
        art::PaintMenuScreen(kMainMenuLayout, art::MainMenuArt(context), context);
        art::PaintDialogs(context);
        art::PaintOptionsScreens(context);
        art::PaintBriefingScreen(context);
        art::PaintLobbyScreen(context);
        art::PaintMissionMaps(context, std::filesystem::path(argv[2]) / "maps");
        art::PaintTelevision(context);
        art::PaintIntroPictures(context);
        art::PaintWindowIcon(context);
        art::PaintDesktopIcons(argv[3], argv[4]);
        art::WriteSounds(context.resDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        status = 1;
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return status;
}
