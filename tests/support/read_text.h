#pragma once
// A whole file as text, for a test to look at what was written; empty when
// it cannot be read.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ka::test {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace ka::test
