#include "app/text_table.h"

#include <cmath>

#include "platform/core/file_io.h"
#include "platform/core/file_names.h"
#include "platform/core/text_encoding.h"

namespace altavex {
namespace {

// Walks the file field by field, counting lines for error messages.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    int line() const { return line_; }

    // The next field, or nothing at the end of the file. A comma just before the end of the file
    // still announces one (empty) field.
    std::optional<std::string_view> Next(std::optional<ParseError>& error) {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
        }
        if (pos_ == text_.size()) {
            if (!afterComma_) {
                return std::nullopt;
            }
            afterComma_ = false;
            return std::string_view();
        }
        if (text_[pos_] == '"') {
            const int openedOnLine = line_;
            const std::size_t start = pos_ + 1;
            const std::size_t close = text_.find('"', start);
            if (close == std::string_view::npos) {
                error = ParseError{openedOnLine, "a quoted text has no closing quote"};
                return std::nullopt;
            }
            for (std::size_t i = start; i < close; ++i) {
                CountLineEnd(i);
            }
            pos_ = close + 1;
            SkipToFieldEnd();
            return text_.substr(start, close - start);
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n') {
            ++pos_;
        }
        const std::string_view field = text_.substr(start, pos_ - start);
        ConsumeDelimiter();
        return field;
    }

private:
    // Counts a line end at i: LF, or CR not followed by LF.
    void CountLineEnd(std::size_t i) {
        if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))) {
            ++line_;
        }
    }

    void SkipToFieldEnd() {
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n') {
            ++pos_;
        }
        ConsumeDelimiter();
    }

    void ConsumeDelimiter() {
        afterComma_ = false;
        if (pos_ == text_.size()) {
            return;
        }
        if (text_[pos_] == ',') {
            afterComma_ = true;
            ++pos_;
            return;
        }
        ++line_;
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            ++pos_;
        }
        ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool afterComma_ = false;
};

// The leading decimal number of a key field, fraction included, rounded to the nearest whole
// number (halves to even); no digits give 0.
double KeyNumber(std::string_view field) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < field.size() && (field[pos] == '-' || field[pos] == '+')) {
        negative = field[pos++] == '-';
    }
    double value = 0;
    for (; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
        value = value * 10 + (field[pos] - '0');
    }
    if (pos < field.size() && field[pos] == '.') {
        double scale = 0.1;
        for (++pos; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
            value += (field[pos] - '0') * scale;
            scale /= 10;
        }
    }
    return std::nearbyint(negative ? -value : value);
}

}  // namespace

const std::string& TextTable::operator[](int n) const {
    static const std::string kEmpty;
    return n >= 0 && n < kSize ? texts[static_cast<std::size_t>(n)] : kEmpty;
}

std::optional<ParseError> ParseTextTable(std::string_view cp1252Text, TextTable& table) {
    TextTable loaded;
    FieldReader reader(cp1252Text);
    std::optional<ParseError> error;
    while (true) {
        const int keyLine = reader.line();
        const std::optional<std::string_view> key = reader.Next(error);
        if (error) {
            return error;
        }
        if (!key) {
            break;
        }
        if (key->empty() || key->front() == ';') {
            continue;
        }
        const double number = KeyNumber(*key);
        if (!(number >= 0 && number < TextTable::kSize)) {
            return ParseError{keyLine, "text number " + std::string(*key) + " is outside 0 to 500"};
        }
        const std::optional<std::string_view> text = reader.Next(error);
        if (error) {
            return error;
        }
        if (!text) {
            return ParseError{keyLine, "text number " + std::string(*key) + " has no text"};
        }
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
