// The desktop host keeps the advertising id in the data directory: whatever
// sits at its name (a link to another file, a FIFO, garbage) is replaced by
// a file of its own, never written through, read from or waited on.

#include "ads/orchestration/remote_values.h"
#include "platform/engine.h"
#include "services/desktop/desktop_android_host.h"
#include "support/read_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string_view>
#include <sys/stat.h>

namespace ka {
namespace {

// The line as written; gcc's bounds check misreads a string built from the
// id and "\n" in the test.
constexpr std::string_view kPlantedLine = "0123abcd-0000-0000-0000-000000000000\n";
constexpr std::string_view kPlanted = kPlantedLine.substr(0, kPlantedLine.size() - 1);

TEST(DesktopAndroidHostTest, WhatSitsAtTheIdsNameIsReplacedNeverWrittenThrough) {
    struct Case {
        const char* what;
        void (*plant)(const test::TempDir& dir, const std::filesystem::path& id);
    };
    const Case cases[] = {
        // The target holds an id too: reading through the link would adopt
        // another file's contents, writing through it would replace them.
        {"a link to another file",
         [](const test::TempDir& dir, const std::filesystem::path& id) {
             std::ofstream(dir / "precious") << kPlantedLine;
             std::filesystem::create_symlink(dir / "precious", id);
         }},
        {"a FIFO",
         [](const test::TempDir&, const std::filesystem::path& id) {
             ASSERT_EQ(::mkfifo(id.c_str(), 0600), 0);
         }},
        {"not an id", [](const test::TempDir&,
                         const std::filesystem::path& id) { std::ofstream(id) << "garbage\n"; }},
    };
    for (const Case& c : cases) {
        Engine engine;
        test::TempDir dir;
        const auto file = dir / DesktopAndroidHost::kAdvertisingIdFile;
        c.plant(dir, file);
        Services().Set<AndroidHost>(std::make_shared<DesktopAndroidHost>(dir.Path()));
        const std::optional<std::string> id = RemoteValues::GetAdvertisingID();
        ASSERT_TRUE(id) << c.what;
        EXPECT_NE(*id, kPlanted) << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), std::filesystem::file_type::regular)
            << c.what;
        EXPECT_EQ(test::ReadText(file), *id + "\n") << c.what;
        if (std::filesystem::exists(dir / "precious")) {
            EXPECT_EQ(test::ReadText(dir / "precious"), kPlantedLine) << c.what;
        }
        // The next start keeps the id it made.
        Services().Set<AndroidHost>(std::make_shared<DesktopAndroidHost>(dir.Path()));
        EXPECT_EQ(RemoteValues::GetAdvertisingID(), id) << c.what;
        Services().Set<AndroidHost>(nullptr);
    }
}

} // namespace
} // namespace ka
