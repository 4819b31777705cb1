// The app configuration reader against hostile text: nesting deep enough to
// exhaust the stack of any recursive walk is refused wherever the text comes
// from, and never replaces (or is read from) the kept cache.

#include "harness/config_check.h"
#include "services/desktop/desktop_remote_config.h"
#include "support/read_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace ka {
namespace {

std::string Deep(int n) {
    return std::string(n, '[') + std::string(n, ']');
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(AppConfigReader, DeepNestingIsRefusedWhereverItSits) {
    // 100,000 levels crashed a recursive dump; 65 is the first refused.
    const std::string deep = Deep(100000);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"under the document key", R"({"RemoteJsonValues":)" + deep + "}"},
        {"under another key", R"({"other":)" + Deep(65) + "}"},
        {"inside the document's text", R"({"RemoteJsonValues":")" + Deep(100000) + R"("})"},
        {"the whole text", Deep(100000)},
    };
    for (const Case& c : cases) {
        AppConfig config;
        std::string error;
        EXPECT_FALSE(DesktopRemoteConfig::ParseAppConfig(c.text, config, error)) << c.what;
        EXPECT_NE(error.find("nested deeper than"), std::string::npos) << c.what << ": " << error;
    }
    AppConfig config;
    std::string error;
    std::string shallowEnough = "1";
    for (int i = 0; i < 60; ++i)
        shallowEnough = R"({"a":)" + shallowEnough + "}";
    EXPECT_TRUE(DesktopRemoteConfig::ParseAppConfig(R"({"RemoteJsonValues":)" + shallowEnough + "}",
                                                    config, error))
        << error;
}

// `play --config`, `config check` and `config simulate` take the same
// forms: the document under "RemoteJsonValues" as an object or its text, or
// the bare document; and refuse the same ones.
TEST(AppConfigReader, TheGameAndTheStudiosToolsTakeTheSameForms) {
    const std::string doc = R"({"RateUs_Panel":{"ShowAfterLevel":7}})";
    struct Case {
        const char* what;
        std::string text;
        bool taken;
    };
    const Case cases[] = {
        {"the document as an object", R"({"RemoteJsonValues":)" + doc + "}", true},
        {"the document as text", nlohmann::json{{"RemoteJsonValues", doc}}.dump(), true},
        {"a bare document", doc, true},
        {"not an object", "[1]", false},
        {"the document a number", R"({"RemoteJsonValues":3})", false},
        {"the document's text not an object", R"({"RemoteJsonValues":"[1]"})", false},
        {"the document's text not JSON", R"({"RemoteJsonValues":"{bad"})", false},
    };
    for (const Case& c : cases) {
        AppConfig config;
        std::string error;
        const bool taken = DesktopRemoteConfig::ParseAppConfig(c.text, config, error);
        EXPECT_EQ(taken, c.taken) << c.what << ": " << error;
        const ExtractedDocument checked = ExtractDocument(c.text);
        EXPECT_EQ(checked.error.empty(), c.taken) << c.what << ": " << checked.error;
        if (!taken) {
            EXPECT_FALSE(error.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(nlohmann::json::parse(config.GetJson(DesktopRemoteConfig::kDocumentKey, "null")),
                  nlohmann::json::parse(doc))
            << c.what;
        EXPECT_EQ(nlohmann::json::parse(checked.document), nlohmann::json::parse(doc)) << c.what;
    }
}

TEST(AppConfigReader, ADeepFileNeitherReplacesTheCacheNorCrashesAnOfflineStart) {
    test::TempDir dir;
    const auto cache = dir / DesktopRemoteConfig::kCacheFileName;
    const std::string good = R"({"RemoteJsonValues":"{\"a\":1}"})";
    Write(cache, good);
    Write(dir / "deep.json", R"({"RemoteJsonValues":)" + Deep(100000) + "}");

    DesktopRemoteConfigOptions o;
    o.cacheDirectory = dir.Path();
    o.source = (dir / "deep.json").string();
    DesktopRemoteConfig::Outcome out = DesktopRemoteConfig::Fetch(o);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.response.origin, ConfigResponse::Origin::Cached);
    EXPECT_EQ(test::ReadText(cache), good);

    // A cache that a damaged earlier version left deep: the start goes on
    // without it instead of crashing every time.
    Write(cache, R"({"RemoteJsonValues":)" + Deep(100000) + "}");
    o.source = (dir / "missing.json").string();
    out = DesktopRemoteConfig::Fetch(o);
    EXPECT_NE(out.error.find("the cached configuration is unusable"), std::string::npos)
        << out.error;
}

} // namespace
} // namespace ka
