// The movies of the default installation, painted frame by frame from a few pictures painted
// once (a sky, a map, a title plate, fighters) and moved about, with synthesised or spoken sound.
#pragma once

#include <filesystem>
#include <string>

namespace altavex::moviegen {

struct Tools {
    std::string ffmpeg;
    std::string espeak;
    std::string boldFont;
    std::filesystem::path work;  // for the sound files on their way into the movies
};

// The logo: the title plate growing out of the dark with a glint and a fanfare, 4 s.
void MakeLogo(const Tools& tools, const std::filesystem::path& file);
// The intro: fighters crossing an evening sky over the Channel with their engines, 15 s.
void MakeIntro(const Tools& tools, const std::filesystem::path& file);
// A briefing: the mission's map slowly panned under its title, with `speech` read out, 30 s,
// 320 x 240.
void MakeBriefing(const Tools& tools, const std::filesystem::path& file, const std::string& title,
                  const std::string& speech, int variant);

}  // namespace altavex::moviegen
