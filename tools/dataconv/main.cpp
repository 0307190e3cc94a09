// dataconv: turns a data file kept in the repository into the form the installation holds.
//
//   dataconv language <in> <out>   check a UTF-8 language file, write it in Windows-1252
//   dataconv crlf <in> <out>       write the file with CR LF line ends
//   dataconv cp1252 <in> <out>     write a UTF-8 text file in Windows-1252
#include "tools/dataconv/language_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ReadFile(const char* name, std::string& text) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const char* name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace altavex::data;
    if (argc != 4) {
        std::fprintf(stderr, "usage: dataconv language|crlf|cp1252 <in> <out>\n");
        return 2;
    }
    const std::string mode = argv[1];
    std::string text;
    if (!ReadFile(argv[2], text)) {
        std::fprintf(stderr, "dataconv: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string out;
    if (mode == "language") {
        LanguageFile file = CheckLanguageFile(text);
        if (file.error) {
            std::fprintf(stderr, "%s:%d: invalid language file: %s\n", argv[2], file.error->line,
                         file.error->reason.c_str());
            return 1;
        }
        out = InstalledLanguageFile(text);
    } else if (mode == "crlf") {
        out = WithCrLf(text);
    } else if (mode == "cp1252") {
        auto converted = InWindows1252(text);
        if (!converted) {
            std::fprintf(stderr, "%s: a character that Windows-1252 cannot write, or bad UTF-8\n", argv[2]);
            return 1;
        }
        out = std::move(*converted);
    } else {
        std::fprintf(stderr, "dataconv: unknown mode %s\n", argv[1]);
        return 2;
    }
    if (!WriteFile(argv[3], out)) {
        std::fprintf(stderr, "dataconv: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
