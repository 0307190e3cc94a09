/*
 * Turns Windows-style names into paths on a case-sensitive file system and lists files by
 * wildcard. NativePath tries the name as written first and only then resolves it component by
 * component, listing each folder through FindFolded for a case-blind match; ListFiles filters a
 * folder through MatchesWildcard and sorts the result case-blind. Filesystem calls take error
 * codes throughout, so a missing or vanishing entry gives a fallback result instead of an
 * exception.
 */
#include "base/file_names.h"

#include "base/letter_case.h"

#include <algorithm>
#include <system_error>

namespace altavex {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
    std::error_code error;
    // An error while checking counts as absent.
    return fs::exists(path, error);
}

// The entry of folder whose name equals component without regard to case, if any.
std::optional<fs::path> FindFolded(const fs::path& folder, std::string_view component) {
    std::error_code error;
    // An empty folder, as for a relative name's first component, is listed as the working
    // directory, while the path returned stays relative.
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error) {
        return std::nullopt;
    }
    // Stepping with an error code: a folder that vanishes mid-listing ends the search, not the program.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        // The first matching entry wins, so among names differing only in case the listing order
        // decides.
        if (EqualsIgnoringCase(entries->path().filename().string(), component)) {
            return folder / entries->path().filename();
        }
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path NativePath(std::string_view name) {
    std::string slashed(name);
    for (char& c : slashed) {
        if (c == '\\') {
            c = '/';
        }
    }
    const fs::path asWritten(slashed);
    // The common case costs one existence check; returning on an empty name also keeps
    // slashed.front() below from being read on an empty string.
    if (slashed.empty() || Exists(asWritten)) {
        return asWritten;
    }

    std::vector<std::string> components;
    std::size_t start = 0;
    // Splitting on '/' drops empty pieces, so "a//b/" gives "a" and "b".
    while (start <= slashed.size()) {
        const std::size_t end = std::min(slashed.find('/', start), slashed.size());
        if (end > start) {
            components.emplace_back(slashed.substr(start, end - start));
        }
        start = end + 1;
    }

    // The split dropped a leading '/', so it is put back here to keep an absolute path absolute.
    fs::path resolved = slashed.front() == '/' ? fs::path("/") : fs::path();
    bool matchedAny = false;
    std::size_t i = 0;
    for (; i < components.size(); ++i) {
        const std::string& component = components[i];
        const fs::path exact = resolved / component;
        // "." and ".." are taken as written because directory listings do not include them, and an
        // exact hit needs no listing.
        if (component == "." || component == ".." || Exists(exact)) {
            resolved = exact;
            continue;
        }
        const std::optional<fs::path> folded = FindFolded(resolved, component);
        // The first component found neither way stops the lookup; it and the rest are appended as
        // written below.
        if (!folded) {
            break;
        }
        resolved = *folded;
        matchedAny = true;
    }
    // Without any case-blind match, the name as written is returned unchanged.
    if (!matchedAny) {
        return asWritten;
    }
    for (; i < components.size(); ++i) {
        resolved /= components[i];
    }
    return resolved;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // Greedy match with one back-tracking point: the last '*' seen.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t nameAtStar = 0;
    while (n < name.size()) {
        // A '*' in the pattern is always a wildcard, even where the name holds a '*' too.
        if (p < pattern.size() && pattern[p] == '*') {
            // Remember the star and the name position it starts from; it first matches nothing.
            starAt = p++;
            nameAtStar = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || ToLowerAscii(pattern[p]) == ToLowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (starAt != std::string_view::npos) {
            // On a mismatch after a star, the star takes one more character and the pattern after
            // it is retried. E.g. "a*c" on "abc": the star first matches nothing, 'c' fails on
            // 'b', so the star takes 'b' and 'c' then matches.
            p = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc*" matches "abc"; any other leftover pattern
    // means no match.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::filesystem::path& directory, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(directory.empty() ? fs::path(".") : directory, error);
    if (error) {
        return names;
    }
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        // An entry whose type cannot be read is skipped like a folder.
        if (!entries->is_regular_file(typeError)) {
            continue;
        }
        std::string name = entries->path().filename().string();
        if (MatchesWildcard(name, pattern)) {
            names.push_back(std::move(name));
        }
    }
    // Linux lists a folder in no useful order; players look a name up alphabetically. Names that
    // differ only in case keep a fixed order between them.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const std::string foldedA = ToLowerAscii(a);
        const std::string foldedB = ToLowerAscii(b);
        // Equal folded names fall back to byte order, so "Save" sorts before "save".
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    return names;
}

std::optional<std::filesystem::file_time_type> LastChangeTime(const std::filesystem::path& file) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(file, error);
    if (error) {
        return std::nullopt;
    }
    return time;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    // /proc/self/exe is Linux's link to the running program; if it cannot be read, the working
    // directory is used, an empty path when that also fails.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error && program.has_parent_path()) {
        return program.parent_path();
    }
    return fs::current_path(error);
}

}  // namespace altavex
