/*
 * Paints full-screen 640 × 480 JPEG pictures for the movie and intro screens: the wooden
 * television whose tube frames the movie, three edition title pictures and five demo pictures. The
 * title and demo pictures all start from EveningSky and differ only in the lettering and plates
 * laid over it. ResFile turns the backslash names from the layout tables into paths in the
 * resource folder.
 */
#include "tools/artgen/movie_art.h"

#include "screens/intro_layout.h"
#include "screens/movie_layout.h"
#include "tools/artgen/fittings.h"
#include "tools/artgen/icons.h"

#include <string>
#include <vector>

namespace altavex::art {
namespace {

// "res\title_uk.jpg" or "\res\demobri.jpg" as a file of the res/ folder.
std::filesystem::path ResFile(const ArtContext& context, std::string name) {
    // If the name has no backslash, rfind returns npos, npos + 1 wraps to 0, and the whole name is
    // kept.
    return context.resDir / name.substr(name.rfind('\\') + 1);
}

TextStyle Style(const ArtContext& context, float points, Rgba top, Rgba bottom) {
    return TextStyle{context.boldFont, points, top, bottom};
}

// An evening sky over the sea, with a flight of fighters: behind the titles and demo pictures.
void EveningSky(Canvas& c) {
    // The two sky bands meet at y 220, and the sea fills the 100 px below the horizon at 380.
    const float horizon = 380;
    c.FillRect(0, 0, kScreenWidth, 220, Rgba{22, 32, 58}, Rgba{74, 92, 122});
    c.FillRect(0, 220, kScreenWidth, horizon - 220, Rgba{74, 92, 122}, Rgba{214, 146, 88});
    c.Glow({470, horizon}, 240, Rgba{255, 196, 120, 150});
    c.FillRect(0, horizon, kScreenWidth, kScreenHeight - horizon, Rgba{52, 52, 58}, Rgba{12, 16, 22});
    c.FillRect(0, horizon, kScreenWidth, 1.5f, Rgba{240, 180, 110, 160});
    // The three fighters get smaller and lighter in colour from the first to the last.
    PaintFighter(c, Pen{{170, 300}, 34, 58}, Rgba{24, 26, 32});
    PaintFighter(c, Pen{{230, 276}, 20, 58}, Rgba{36, 40, 50});
    PaintFighter(c, Pen{{120, 262}, 16, 58}, Rgba{40, 44, 56});
}

void TitlePicture(const ArtContext& context, const char* name, const char* edition) {
    Canvas c(kScreenWidth, kScreenHeight);
    EveningSky(c);
    // All lettering is placed on x 320, the middle of the screen.
    c.Text("ALTAVEX", Style(context, 76, Rgba{255, 236, 180}, kBrassLight), {320, 110});
    c.Text("AIR WAR OVER THE CHANNEL", Style(context, 18, kBrassLight, kBrassDark), {320, 170});
    c.Text(edition, Style(context, 16, Rgba{240, 230, 210}, Rgba{200, 180, 150}), {320, 440});
    SaveJpeg(c.Resolve(c.Bounds()), ResFile(context, name));
}

// A demo picture: a plate with a few lines of text over the sky.
void DemoPicture(const ArtContext& context, const char* name, const std::vector<std::string>& lines) {
    Canvas c(kScreenWidth, kScreenHeight);
    EveningSky(c);
    // The plate grows 34 px per line; four lines give h = 60 + 136 = 196, and since it is 460 px
    // wide from x 90 it is centred on 320.
    const Rect plate{90, 60, 460, 60 + 34 * static_cast<int>(lines.size())};
    PaintMetal(c, plate, kPanelTop, kPanelBottom, 41);
    PaintBrassFrame(c, plate, 6);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line is the heading, at 22 points; the rest are 15.
        const float points = i == 0 ? 22.0f : 15.0f;
        c.Text(lines[i], Style(context, points, Rgba{250, 236, 200}, kBrassLight),
               {320, 96.0f + 34.0f * static_cast<float>(i)});
    }
    SaveJpeg(c.Resolve(c.Bounds()), ResFile(context, name));
}

}  // namespace

void PaintTelevision(const ArtContext& context) {
    Canvas c(kScreenWidth, kScreenHeight);
    // A wooden cabinet on a dark wall.
    c.Fill(Rgba{18, 16, 14});
    c.FillRect(44, 6, 552, 468, Rgba{104, 64, 34}, Rgba{62, 36, 18});
    c.Grain({44, 6, 552, 468}, 10, 1940);
    // The picture tube in its bezel; the movie plays over the tube's face.
    const Rect tube = kMovieVideo;
    // The dark backing reaches 18 px beyond the tube at the sides and 14 px above and below. The
    // brass frame sits inside it, and the tube face is painted last so the frame does not cover
    // it.
    c.FillRect(static_cast<float>(tube.x - 18), static_cast<float>(tube.y - 14), static_cast<float>(tube.w + 36),
               static_cast<float>(tube.h + 28), Rgba{46, 30, 16});
    PaintBrassFrame(c, {tube.x - 12, tube.y - 9, tube.w + 24, tube.h + 18}, 7);
    c.FillRect(static_cast<float>(tube.x), static_cast<float>(tube.y), static_cast<float>(tube.w),
               static_cast<float>(tube.h), Rgba{20, 26, 24}, Rgba{8, 10, 10});
    // The panel under the tube that holds the subtitles, and the knobs beside it.
    const Rect area = kSubtitleArea;
    // The subtitle plate extends 4 px beyond the subtitle area on every side.
    PaintPlate(c, {area.x - 4, area.y - 4, area.w + 8, area.h + 8}, Rgba{14, 14, 12});
    for (float x : {70.0f, 576.0f}) {
        c.FillCircle({x, 418}, 11, Rgba{60, 40, 22});
        c.FillRing({x, 418}, 8, 11, kBrassLight, kBrassDark);
    }
    c.FillRect(60, 356, 520, 14, Rgba{80, 50, 26}, Rgba{56, 34, 18});
    // Slots start every 8 px from x 70 while x < 570, which gives 63 slots with the last at 566.
    for (float x = 70; x < 570; x += 8) c.FillRect(x, 358, 4, 10, Rgba{30, 20, 12});  // the speaker grille
    SaveJpeg(c.Resolve(c.Bounds()), ResFile(context, kMovieBackdrop));
}

// Each name in the layout tables is paired with its own caption here, so the edition text depends
// on the order of kTitlePictures.
void PaintIntroPictures(const ArtContext& context) {
    TitlePicture(context, kTitlePictures[0], "EUROPEAN EDITION");
    TitlePicture(context, kTitlePictures[1], "DEUTSCHE AUSGABE");
    TitlePicture(context, kTitlePictures[2], "AMERICAN EDITION");
    DemoPicture(context, kDemoBritish,
                {"Thank you for flying", "This demonstration ends here.", "The full game flies the whole",
                 "summer of 1940 over the Channel."});
    DemoPicture(context, kDemoAmerican,
                {"Thanks for flying", "This demo ends here.", "The full game puts you in the cockpit",
                 "for the whole summer of 1940."});
    DemoPicture(context, kDemoFrench1,
                {"Merci d'avoir volé", "Cette démonstration s'arrête ici.", "Le jeu complet vous fait vivre",
                 "tout l'été 1940 au-dessus de la Manche."});
    DemoPicture(context, kDemoFrench2,
                {"Bientôt disponible", "Campagne, action immédiate", "et combats en réseau", "jusqu'à huit pilotes."});
    DemoPicture(context, kDemoGerman,
                {"Danke fürs Fliegen", "Die Demoversion endet hier.", "Das ganze Spiel fliegt den",
                 "Sommer 1940 über dem Kanal."});
}

}  // namespace altavex::art
