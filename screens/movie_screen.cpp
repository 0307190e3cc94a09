/*
 * Plays a briefing movie on the television backdrop while a 100 ms timer drives its subtitles.
 * PlaySubtitledMovie first calls LoadSubtitles, which picks the subtitle extension from the
 * support library's language code, reads the file and hands its lines to the timing measure and a
 * SubtitleReader. It then shows the screen, opens the movie on the picture tube rectangle, starts
 * the timer and waits in PlayUntilDone. Each tick asks TickSubtitles whether to brighten the
 * caption, fade it or move to the next block, which ShowCaption converts, measures and centres on
 * the panel. Afterwards the reader is dropped, the timer stopped and the screen hidden.
 */
#include "screens/movie_screen.h"

#include "movies/video_player.h"
#include "run/text_table.h"
#include "base/bounded_read.h"
#include "base/file_names.h"
#include "base/text_encoding.h"
#include "screens/movie_layout.h"
#include "ui/background_window.h"

#include <algorithm>

namespace altavex {

namespace {

// Period of the subtitle timer; OnTimer1 reads the clock in tenths of a second.
constexpr std::uint32_t kTimer1Ms = 100;
constexpr Colour kBaseColour{64, 64, 64};
constexpr Colour kFullColour{244, 240, 244};
constexpr int kFadeStep = 30;
constexpr FontStyle kSubtitleFont{FontFace::CourierNew, 11.25, true};
// A subtitle file is a few lines of text; anything much bigger is not one.
constexpr std::size_t kMostSubtitleBytes = 64 * 1024;

// Grey level after `steps` fade steps from the base colour: 3 steps give 64 + 90 = 154, and 7
// steps (64 + 210 = 274) are held at 255 by the clamp.
Colour Faded(int steps) {
    const auto level = static_cast<unsigned char>(std::clamp(kBaseColour.r + steps * kFadeStep, 0, 255));
    return {level, level, level};
}

}  // namespace

MovieScreen::MovieScreen(ScreenContext& context)
    : Widget(nullptr, {0, 0, 640, 480}),
      context_(context),
      backdrop_(this, {0, 0, 640, 480}),
      textArea_(this, kSubtitleArea),
      subtitles_(this, {kSubtitleLeft, kSubtitleArea.y, 0, 0}, kSubtitleFont, kBaseColour),
      timer1_(context.ui.loop(), kTimer1Ms, [this] { OnTimer1(); }) {
    SetVisible(false);
    backdrop_.SetPicture(context.ui.images.Get(kMovieBackdrop));
}

// Attaches to the background windows only once, so LoadSubtitles can call it before every movie.
void MovieScreen::Load() {
    if (loaded_) return;
    loaded_ = true;
    context_.ui.backgrounds.Attach(*this);
}

std::vector<std::string> MovieScreen::ReadSubtitles(const std::string& subfile, const std::string& extension) {
    // The file lies under the data folder's subtitles sub-folder, named from `subfile` and the
    // language extension.
    const std::string name = context_.run.paths.dataDir + "\\subtitles\\" + SubtitleFileName(subfile, extension);
    const BoundedRead read = ReadRegularFile(NativePath(name).string(), kMostSubtitleBytes);
    // Without subtitles the movie plays all the same, with an empty caption.
    if (read.error) return {};
    return SplitSubtitleLines(read.bytes);
}

void MovieScreen::LoadSubtitles(const std::string& subfile) {
    Load();
    subtitles_.SetText("");
    subtitles_.SetColour(kBaseColour);

    // Codes 0 and 1 both read the English file; any other code shows the unknown-language message
    // and the read goes on with an empty extension.
    std::string extension;
    switch (context_.support.LanguageCode()) {
        case 0:
        case 1:
            extension = "eng";
            break;
        case 2:
            extension = "fre";
            break;
        case 3:
            extension = "ger";
            break;
        default:
            context_.systemMessage(kUnknownLanguageText);
            break;
    }
    std::vector<std::string> lines = ReadSubtitles(subfile, extension);
    // Reset first so nothing of the previous movie's timing remains.
    timing_ = SubtitleTiming{};
    timing_.measure = MeasureSubtitles(lines);
    // The reader takes the lines; while it is absent OnTimer1 shows only empty captions.
    reader_.emplace(std::move(lines));
}

void MovieScreen::PlaySubtitledMovie(const std::string& filename, const std::string& subfile) {
    LoadSubtitles(subfile);
    context_.run.Log("Movie: " + filename);
    // Pending events are handled after showing and raising the screen and before the movie opens
    // over it.
    Show();
    BringToFront();
    context_.ui.loop().ProcessPendingEvents();
    VideoPlayer& player = context_.screens.videoPlayer();
    player.OpenMovie(*this, filename, kMovieVideo.x, kMovieVideo.y, kMovieVideo.w, kMovieVideo.h);
    timer1_.Start();
    player.PlayUntilDone();
    player.CloseMovie();

    reader_.reset();
    timer1_.Stop();
    Hide();
    context_.run.Log("Movie: over");
}

void MovieScreen::OnTimer1() {
    // Milliseconds divided by 100 give tenths: 12345 ms is 123.45.
    const double nowTenths = static_cast<double>(context_.ui.loop().clock().NowMs()) / 100.0;
    const SubtitleTick tick = TickSubtitles(timing_, nowTenths);
    if (tick.colour == SubtitleTick::Colour::Full) subtitles_.SetColour(kFullColour);
    if (tick.colour == SubtitleTick::Colour::Fade) subtitles_.SetColour(Faded(tick.fadeSteps));
    // Once the captions have ended, or when there is no reader, the next block is an empty
    // caption.
    if (tick.nextBlock) ShowCaption(tick.captionEnds || !reader_ ? std::string() : reader_->NextSubtitleBlock());
}

void MovieScreen::ShowCaption(const std::string& cp1252) {
    // The label takes the size of its text, one line for each of the caption's lines, and sits
    // centred on the panel.
    std::string text = Cp1252ToUtf8(cp1252);
    // Each CR becomes a line break for the label and for the measuring loop below.
    std::replace(text.begin(), text.end(), '\r', '\n');
    TTF_Font* font = context_.ui.gui.fonts().Get(kSubtitleFont);
    const TextFunctions& ttf = context_.ui.gui.fonts().Text();
    int width = 0, lineCount = 0;
    std::size_t start = 0;
    // Measures each '\n'-separated piece; letting start reach the size counts a trailing break as
    // an empty last line, so "a\nb" and "a\n" both give 2 lines, and empty text gives none and a
    // height of 0.
    while (!text.empty() && start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        int w = 0, h = 0;
        ttf.SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h);
        width = std::max(width, w);
        ++lineCount;
        start = end + 1;
    }
    // Two lines with a line skip of 17 give 34; the top is then 388 + 30 - 17 = 401.
    const int height = lineCount * ttf.FontLineSkip(font);
    // Wrapping only for captions of more than one line.
    subtitles_.SetWordWrap(lineCount > 1);
    subtitles_.SetBounds({kSubtitleLeft, kSubtitleArea.y + kSubtitleArea.h / 2 - height / 2, width + 1, height});
    subtitles_.SetText(text);
}

}  // namespace altavex
