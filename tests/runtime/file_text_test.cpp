// Reading files that came from outside: what is not a regular file, or is
// too large, is refused at once with a reason, and a replacement never
// writes through a link.

#include "runtime/file_text.h"
#include "support/read_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace ka {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(FileText, OnlyARegularFileWithinTheLimitIsRead) {
    test::TempDir dir;
    Write(dir / "small.json", "{\"a\":1}");
    Write(dir / "empty.json", "");
    Write(dir / "big.json", std::string(2000, 'x'));
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "small.json", dir / "link");

    struct Case {
        const char* what;
        std::filesystem::path file;
        FileLinks links;
        const char* errorHas; // nullptr: read
        const char* text;
    };
    const Case cases[] = {
        {"a regular file", dir / "small.json", FileLinks::Follow, nullptr, "{\"a\":1}"},
        {"an empty file reads as empty", dir / "empty.json", FileLinks::Follow, nullptr, ""},
        {"too large", dir / "big.json", FileLinks::Follow, "larger than 1000 bytes", ""},
        {"a directory", dir / "folder", FileLinks::Follow, "a directory, not a file", ""},
        // Opening a FIFO for reading would wait for a writer for ever.
        {"a FIFO", dir / "fifo", FileLinks::Follow, "not a regular file", ""},
        // Endless: without the check this grows until memory runs out.
        {"a device", "/dev/zero", FileLinks::Follow, "not a regular file", ""},
        {"missing", dir / "none", FileLinks::Follow, "No such file", ""},
        {"a link, followed", dir / "link", FileLinks::Follow, nullptr, "{\"a\":1}"},
        {"a link, refused", dir / "link", FileLinks::Refuse, "symbolic link", ""},
    };
    for (const Case& c : cases) {
        std::string text = "stale";
        const std::string error = ReadRegularFile(c.file, text, 1000, c.links);
        if (c.errorHas) {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.what << ": " << error;
            EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(error, "") << c.what;
        }
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST(FileText, AReplacementTakesTheLinksPlaceAndLeavesItsTargetAlone) {
    test::TempDir dir;
    Write(dir / "precious", "keep me");
    std::filesystem::create_symlink(dir / "precious", dir / "id");
    // A link planted at the temporary name is not written through either.
    Write(dir / "other", "keep me too");
    std::filesystem::create_symlink(dir / "other", dir / "id.new");

    EXPECT_EQ(ReplaceFileText(dir / "id", "fresh\n"), "");

    EXPECT_EQ(test::ReadText(dir / "precious"), "keep me");
    EXPECT_EQ(test::ReadText(dir / "other"), "keep me too");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "id"));
    EXPECT_EQ(test::ReadText(dir / "id"), "fresh\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "id.new")));
}

} // namespace
} // namespace ka
