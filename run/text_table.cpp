/*
 * Loads the language text file: the CP1252 bytes are parsed into a 501-entry table of UTF-8 texts,
 * and the file name for each language code is supplied, along with two messages built into the
 * program. LoadTextTableFile reads the file under a size cap and hands the bytes to
 * ParseTextTable, then checks the required text numbers. Both build into a local table and move it
 * into the caller's table only at the end, so any failure leaves the caller's table as it was. The
 * built-in messages need no text file, so they can be shown when none can be read.
 */
#include "run/text_table.h"

#include "base/bounded_read.h"
#include "base/field_reader.h"
#include "base/file_names.h"
#include "base/text_encoding.h"

namespace altavex {
namespace {

// 501 texts of a few hundred characters each fit many times over.
constexpr std::size_t kMaxLanguageFileBytes = 1 << 20;

// The line comes from the reader's failure point, not from the record's start, so an unclosed
// quote is reported where the reader gave up.
ParseError UnclosedQuote(const FieldReader& reader) {
    return ParseError{reader.failedLine(), "a quoted text has no closing quote"};
}

}  // namespace

// Any n outside 0 to 500, for example -1 or 501, gets a reference to one function-local static
// empty string. It lives as long as the program, so the reference never dangles.
const std::string& TextTable::operator[](int n) const {
    static const std::string kEmpty;
    return n >= 0 && n < kSize ? texts[static_cast<std::size_t>(n)] : kEmpty;
}

std::optional<ParseError> ParseTextTable(std::string_view cp1252Text, TextTable& table) {
    TextTable loaded;
    FieldReader reader(cp1252Text);
    while (true) {
        // The line is taken before the key is read, so errors about this record name the line its
        // key starts on, even when its quoted text spans several lines.
        const int keyLine = reader.line();
        const std::optional<std::string_view> key = reader.Next();
        // Failure is tested before the key itself: only a null key from a reader that has not
        // failed means the input is done.
        if (reader.failed()) {
            return UnclosedQuote(reader);
        }
        if (!key) {
            break;
        }
        // A blank or comment key uses up just this one field, so the following field is read as a
        // key again.
        if (key->empty() || key->front() == ';') {
            continue;
        }
        // A key "12" gives 12, and a key "500.6" rounds to 501 and is refused below.
        const double number = RoundedLeadingNumber(*key);
        // The condition is written negated so that a NaN, which fails both comparisons, is refused
        // too.
        if (!(number >= 0 && number < TextTable::kSize)) {
            return ParseError{keyLine, "text number " + std::string(*key) + " is outside 0 to 500"};
        }
        const std::optional<std::string_view> text = reader.Next();
        if (reader.failed()) {
            return UnclosedQuote(reader);
        }
        if (!text) {
            return ParseError{keyLine, "text number " + std::string(*key) + " has no text"};
        }
        // The number is already rounded, so the cast only changes its type. A later record with
        // the same number overwrites this one.
        loaded.texts[static_cast<std::size_t>(number)] = Cp1252ToUtf8(*text);
    }
    table = std::move(loaded);
    return std::nullopt;
}

std::optional<ParseError> LoadTextTableFile(std::string_view fileName, TextTable& table) {
    const BoundedRead read = ReadRegularFile(NativePath(fileName).string(), kMaxLanguageFileBytes);
    if (read.error) {
        return ParseError{0, BoundedReadErrorText(*read.error)};
    }
    TextTable loaded;
    if (std::optional<ParseError> error = ParseTextTable(read.bytes, loaded)) {
        return error;
    }
    // Runs only after a successful parse: a file that parses but has, say, text 297 empty is still
    // refused.
    for (const int number : kTextsEveryLanguageFileHolds) {
        if (loaded[number].empty()) {
            return ParseError{0, "text " + std::to_string(number) + " is missing"};
        }
    }
    table = std::move(loaded);
    return std::nullopt;
}

// Codes 0 and 1 both give the English file.
const char* LanguageFileName(int languageCode) {
    switch (languageCode) {
        case 0:
        case 1:
            return "res\\front.eng";
        case 2:
            return "res\\front.fre";
        case 3:
            return "res\\front.ger";
        default:
            return nullptr;
    }
}

// The default case covers codes 0 and 1 and any code without a translation.
std::string CorruptInstallationText(int languageCode) {
    switch (languageCode) {
        case 2:
            return "Erreur ! Installation corrompue ; exécutez à nouveau le programme d'installation.";
        case 3:
            return "Fehler! Fehlerhafte Installation - starten Sie Setup erneut.";
        default:
            return "Error! Corrupt installation, run setup again.";
    }
}

std::string AlreadyRunningText(int languageCode) {
    switch (languageCode) {
        case 2:
            return "Altavex est déjà lancé depuis cette installation.";
        case 3:
            return "Altavex läuft bereits aus dieser Installation.";
        default:
            return "Altavex is already running from this installation.";
    }
}

}  // namespace altavex
