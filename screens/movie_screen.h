// The movie screen: plays a briefing movie on a television set and shows its subtitles, in the
// installation's language, on the panel below the picture. The briefing screen calls
// PlaySubtitledMovie and waits inside it until the movie has ended or was skipped.
#pragma once

#include "movies/subtitles.h"
#include "platform/event_loop.h"
#include "platform/widget.h"
#include "screens/screen_context.h"

#include <optional>
#include <string>

namespace altavex {

class MovieScreen final : public Widget {
public:
    explicit MovieScreen(ScreenContext& context);

    // `filename` is the movie's full path; of `subfile` (the subtitle name of the mission files)
    // only the part up to and including its first "." is used.
    void PlaySubtitledMovie(const std::string& filename, const std::string& subfile);

    // Steps of PlaySubtitledMovie, public for tests: the subtitles of `subfile` in the
    // installation's language read and measured, the caption empty at the base colour; and one
    // tick of the 100 ms subtitle timer.
    void LoadSubtitles(const std::string& subfile);
    void OnTimer1();

    const Label& Subtitles() const { return subtitles_; }
    bool Timer1Running() const { return timer1_.Running(); }
    const SubtitleTiming& Timing() const { return timing_; }

private:
    void Load();
    void ShowCaption(const std::string& cp1252);
    // The subtitle file's lines; none when it is missing or unreadable.
    std::vector<std::string> ReadSubtitles(const std::string& subfile, const std::string& extension);

    ScreenContext& context_;
    bool loaded_ = false;
    Picture backdrop_;
    Picture textArea_;
    Label subtitles_;
    Timer timer1_;
    SubtitleTiming timing_;
    std::optional<SubtitleReader> reader_;
};

}  // namespace altavex
