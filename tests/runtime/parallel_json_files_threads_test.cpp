#include "platform/engine.h"
#include "platform/prefab.h"
#include "runtime/engine_setup.h"
#include "runtime/parallel_json_files.h"
#include "runtime/prefab_preparse.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace ka {
namespace {

bool ParseAny(ParsedJsonFile& f) {
    f.doc = nlohmann::json::parse(f.text, nullptr, false);
    return !f.doc.is_discarded();
}

// Each file is its own, whichever order the taker asks in and however the
// workers happen to finish: a slot mixed up between workers reads as another
// file's number.
TEST(ParallelJsonFilesTest, EachFileIsTakenWithItsOwnTextAndOutcome) {
    test::TempDir dir;
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < 40; ++i) {
        paths.push_back(dir / ("f" + std::to_string(i) + ".json"));
        std::ofstream(paths.back()) << R"({"n": )" << i << "}";
    }
    std::ofstream(dir / "bad.json") << "{not json";
    paths.push_back(dir / "bad.json");
    paths.push_back(dir / "missing.json");

    ParallelJsonFiles files(paths, ParseAny);
    ASSERT_EQ(files.Size(), paths.size());
    const ParsedJsonFile missing = files.Take(41);
    EXPECT_FALSE(missing.unreadable.empty());
    EXPECT_FALSE(missing.parsed);
    const ParsedJsonFile bad = files.Take(40);
    EXPECT_TRUE(bad.unreadable.empty());
    EXPECT_FALSE(bad.parsed);
    EXPECT_EQ(bad.text, "{not json");
    for (int i = 39; i >= 0; --i) {
        const ParsedJsonFile f = files.Take(static_cast<std::size_t>(i));
        ASSERT_TRUE(f.parsed) << i;
        EXPECT_EQ(f.doc.at("n").get<int>(), i);
    }
    ParsedJsonFile again;
    EXPECT_FALSE(files.TakeListed(paths[3], again)) << "each file is taken once";
    EXPECT_FALSE(files.TakeListed(dir / "other.json", again));
}

// A loader that stops early leaves files it never took: the workers skip
// what they have not begun, and the owner's end waits for the rest.
TEST(ParallelJsonFilesTest, FilesNeverTakenAreDroppedWhenItEnds) {
    test::TempDir dir;
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < 200; ++i) {
        paths.push_back(dir / ("f" + std::to_string(i) + ".json"));
        std::ofstream(paths.back()) << "[" << i << "]";
    }
    for (int round = 0; round < 20; ++round) {
        ParallelJsonFiles files(paths, ParseAny);
        ParsedJsonFile f;
        ASSERT_TRUE(files.TakeListed(paths[round], f));
        EXPECT_EQ(f.doc.at(0).get<int>(), round);
    }
}

// Templates read ahead load as they would from disk, the order a directory
// needs and the errors included, and no file is read twice.
TEST(ParallelJsonFilesTest, AnEngineBuildsItsTemplatesFromTheFilesReadAhead) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "prefabs");
    std::filesystem::create_directories(dir / "levels");
    // "a_stand" sorts first but places "Ball": the directory loads it second.
    std::ofstream(dir / "prefabs" / "a_stand.json")
        << R"({"name": "Stand", "children": [{"prefab": "Ball", "name": "Top"}]})";
    std::ofstream(dir / "prefabs" / "ball.json") << R"({"name": "Ball"})";
    std::ofstream(dir / "levels" / "level_01.json")
        << R"({"name": "Level", "children": [{"prefab": "Stand", "name": "S"}]})";
    std::ofstream(dir / "levels" / "level_02.json") << "{";
    const auto broken = dir / "levels" / "level_02.json";

    std::string fromDisk;
    {
        Engine engine;
        fromDisk = Prefabs::LoadFile(broken).error;
    }
    ASSERT_FALSE(fromDisk.empty());

    const std::filesystem::path dirs[] = {dir / "prefabs", dir / "levels"};
    std::shared_ptr<ParallelJsonFiles> ahead = PreparseTemplateFiles(dirs);
    ASSERT_EQ(ahead->Size(), 4u);
    EngineSetup setup;
    setup.preparsedTemplates = ahead;
    Engine engine(std::move(setup));
    EXPECT_EQ(Prefabs::LoadDirectory(dir / "prefabs"), std::vector<std::string>{});
    const PrefabResult level = Prefabs::LoadFile(dir / "levels" / "level_01.json");
    ASSERT_TRUE(level) << level.error;
    EXPECT_NE(level.root->GetTransform().Find("S/Top"), nullptr);
    EXPECT_EQ(Prefabs::LoadFile(broken).error, fromDisk);
    for (std::size_t i = 0; i < ahead->Size(); ++i) {
        ParsedJsonFile f;
        EXPECT_FALSE(ahead->TakeListed(ahead->Path(i), f)) << ahead->Path(i) << " was read again";
    }
}

} // namespace
} // namespace ka
