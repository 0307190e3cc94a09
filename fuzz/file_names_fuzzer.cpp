// File-name mapping (base/file_names.h) on a small installation of mixed-case names:
// a name under a folder, with no ".." of its own, maps to a path inside that folder however its
// case is matched, and a mission name that another machine sent (net/lobby.h) and that the
// lobby accepts names a file of the missions folder itself, never one elsewhere.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_check.h"
#include "net/lobby.h"
#include "base/file_names.h"
#include "base/text_encoding.h"

namespace altavex {
namespace {

namespace fs = std::filesystem;
using fuzz::Require;

// A scratch installation, made once per process: Missions/ and res/ with files whose case
// differs from the names the front end asks for, and one folder deeper.
char scratch[] = "/tmp/altavex-fuzz-names-XXXXXX";

const fs::path& Installation() {
    static const fs::path folder = [] {
        if (mkdtemp(scratch) == nullptr) std::abort();
        const fs::path root = fs::path(scratch) / "installation";
        fs::create_directories(root / "Missions");
        fs::create_directories(root / "res" / "Maps");
        for (const char* file : {"Missions/Dover.MSN", "Missions/channel_duel.msn", "res/Front.ENG", "res/Maps/a.JPG"})
            std::ofstream(root / file) << "x";
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratch, ignored);
        });
        return root;
    }();
    return folder;
}

// True when path is folder or lies inside it: folder's components first, then none that is "..".
bool Inside(const fs::path& path, const fs::path& folder) {
    auto at = path.begin();
    for (const fs::path& part : folder) {
        if (at == path.end() || *at != part) return false;
        ++at;
    }
    for (; at != path.end(); ++at)
        if (*at == "..") return false;
    return true;
}

bool HasDotDot(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace
}  // namespace altavex

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    FuzzedDataProvider input(data, size);
    const fs::path& root = Installation();
    const std::string folderName = input.PickValueInArray({"missions", "RES", "res\\maps", "Missions"});
    const std::string name = input.ConsumeRandomLengthString(64);
    const std::string sent = Cp1252ToUtf8(input.ConsumeRemainingBytesAsString());

    // A name under a folder, as the front end builds them (dir + "\res\" + name).
    const fs::path folder = NativePath(root.string() + "\\" + folderName);
    const fs::path mapped = NativePath(root.string() + "\\" + folderName + "\\" + name);
    if (!HasDotDot(name))
        Require(Inside(mapped.lexically_normal(), folder), "a name without \"..\" stays in its folder");

    // A mission named by another machine.
    if (IsPlainFileName(sent)) {
        const fs::path missions = root / "Missions";
        const fs::path mission = NativePath(root.string() + "\\missions\\" + sent);
        const fs::path file = mission.filename();
        Require(mission.parent_path() == missions && !file.empty() && file != "." && file != "..",
                "an accepted mission name names a file of the missions folder");
    }

    // Wildcards: a name matches itself when it holds none, and "*" matches everything.
    if (name.find_first_of("*?") == std::string::npos) Require(MatchesWildcard(name, name), "a name matches itself");
    Require(MatchesWildcard(name, "*"), "\"*\" matches every name");
    return 0;
}
