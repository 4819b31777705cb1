/*
 * Ties a uniquely named directory to an object's lifetime.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ka::test {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "knockabout-test-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern` itself, which then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace ka::test
