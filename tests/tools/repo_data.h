// The data folder of the repository, found from this file's place beside it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace altavex::testing {

inline std::filesystem::path RepoDataDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
}

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace altavex::testing
