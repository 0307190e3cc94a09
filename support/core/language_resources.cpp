/*
 * Holds numbered texts per language in a map keyed by (number, language) and parses the
 * tab-separated resource file into it. Language 0 is folded into English (1) both when adding and
 * when looking up, so the two share one key. ParseLanguageResources reads the file line by line,
 * checks the number and language with ParseWholeNumber, undoes the text's escapes and adds each
 * text. The first bad line empties the result and records why.
 */
#include "support/core/language_resources.h"

#include "support/core/installation.h"

namespace altavex {
namespace {

constexpr std::int32_t kEnglish = 1;

// Maps 0 to 1, so a text given as 0 and another as 1 with the same number collide as a duplicate,
// and a lookup in 0 finds texts added as 1.
std::int32_t NormalLanguage(std::int32_t language) {
    return language == 0 ? kEnglish : language;
}

// Undoes the escapes of the text column; nothing for a backslash not followed by n, t or '\'.
std::optional<std::string> Unescape(std::string_view text) {
    std::string result;
    // The unescaped text is never longer than the escaped one, so one reservation is enough.
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the whole text is refused.
        // Example: the escaped a\tb becomes a, a tab character, then b.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case 'n':
                result += '\n';
                break;
            case 'r':
                result += '\r';
                break;
            case 't':
                result += '\t';
                break;
            case '\\':
                result += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return result;
}

}  // namespace

bool LanguageResources::Add(std::int32_t number, std::int32_t language, std::string text) {
    // try_emplace never overwrites an existing text; its false second value reports the duplicate.
    return texts_.try_emplace({number, NormalLanguage(language)}, std::move(text)).second;
}

const std::string* LanguageResources::Find(std::int32_t number, std::int32_t language) const {
    auto found = texts_.find({number, NormalLanguage(language)});
    // Example: Find(5, 3) with no German text 5 returns the English one; with no English text
    // either, it returns null.
    if (found == texts_.end()) found = texts_.find({number, kEnglish});
    return found == texts_.end() ? nullptr : &found->second;
}

LanguageResourcesParse ParseLanguageResources(std::string_view fileBytes) {
    LanguageResourcesParse result;
    // Returns a copy of the result with the resources emptied, so a caller never sees the texts of
    // the lines before the fault.
    const auto fail = [&](int line, std::string reason) {
        result.resources = {};
        result.error = ParseError{line, std::move(reason)};
        return result;
    };

    int lineNumber = 0;
    std::size_t position = 0;
    while (position < fileBytes.size()) {
        ++lineNumber;
        // A last line without a line feed ends at the file's size; position then passes the size
        // and the loop ends.
        const auto end = std::min(fileBytes.find('\n', position), fileBytes.size());
        std::string_view line = fileBytes.substr(position, end - position);
        position = end + 1;
        // Lines ended by CR LF lose the CR so that it does not end up in the text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line is a comment only when '#' is its very first byte. Blank and comment lines are
        // still counted, so error numbers match the file's own lines.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;

        const auto firstTab = line.find('\t');
        // With no first tab the second search is skipped, and npos carries the failure on.
        const auto secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        if (secondTab == std::string_view::npos) return fail(lineNumber, "expected number, tab, language, tab, text");
        const auto number = ParseWholeNumber(line.substr(0, firstTab));
        if (!number || *number < 0) return fail(lineNumber, "text number is not a number of 0 or more");
        const auto language = ParseWholeNumber(line.substr(firstTab + 1, secondTab - firstTab - 1));
        // Languages 0 to 3 pass here; Add then folds 0 into 1.
        if (!language || *language < 0 || *language > 3) return fail(lineNumber, "language is not 1, 2 or 3");
        // Everything after the second tab is the text, further tabs included. Example: 12, tab, 2,
        // tab, Bonjour gives number 12, language 2 and the text "Bonjour".
        auto text = Unescape(line.substr(secondTab + 1));
        if (!text) return fail(lineNumber, "a backslash in the text is not followed by n, r, t or a backslash");
        if (!result.resources.Add(*number, *language, std::move(*text)))
            return fail(lineNumber, "text " + std::to_string(*number) + " is given twice in language " +
                                        std::to_string(NormalLanguage(*language)));
    }
    return result;
}

}  // namespace altavex
