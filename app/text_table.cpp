/*
 * Parses a Windows-1252 text file of number and text field pairs into a fixed table of UTF-8
 * texts. It also maps language codes to the text file's name and to the corrupt-installation
 * message.
 */
#include "app/text_table.h"

#include "platform/core/field_reader.h"
#include "platform/core/file_io.h"
#include "platform/core/file_names.h"
#include "platform/core/text_encoding.h"

namespace altavex {
namespace {

ParseError UnclosedQuote(const FieldReader& reader) {
    return ParseError{reader.failedLine(), "a quoted text has no closing quote"};
}

}  // namespace

const std::string& TextTable::operator[](int n) const {
    // Out-of-range numbers, negative ones included, get a shared empty string instead of failing.
    static const std::string kEmpty;
    return n >= 0 && n < kSize ? texts[static_cast<std::size_t>(n)] : kEmpty;
}

std::optional<ParseError> ParseTextTable(std::string_view cp1252Text, TextTable& table) {
    // Parsing fills a fresh table and moves it into the caller's only on success, so any error
    // leaves the previous texts untouched.
    TextTable loaded;
    FieldReader reader(cp1252Text);
    while (true) {
        // The line is taken before the key is read, so an error names the line where the entry
        // started.
        const int keyLine = reader.line();
        const std::optional<std::string_view> key = reader.Next();
        if (reader.failed()) {
            return UnclosedQuote(reader);
        }
        if (!key) {
            break;
        }
        // Empty keys and keys starting with a semicolon are skipped on their own, and the next
        // field is then read as a new key.
        if (key->empty() || key->front() == ';') {
            continue;
        }
        const double number = RoundedLeadingNumber(*key);
        // Written as a negation so that a NaN result is refused too.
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
        // A repeated number overwrites the earlier text.
        loaded.texts[static_cast<std::size_t>(number)] = Cp1252ToUtf8(*text);
    }
    table = std::move(loaded);
    return std::nullopt;
}

std::optional<ParseError> LoadTextTableFile(std::string_view fileName, TextTable& table) {
    const std::optional<std::string> bytes = ReadFileBytes(NativePath(fileName));
    if (!bytes) {
        return ParseError{0, "cannot read " + std::string(fileName)};
    }
    return ParseTextTable(*bytes, table);
}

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

}  // namespace altavex
