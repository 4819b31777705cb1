// The fuzzers' dictionaries of the remote ad configuration hold every key the
// record tree reads, so that a key added to the tree is fuzzed too.

#include "ads/orchestration/remote_values_load.h"
#include "platform/json.h"
#include "runtime/assets_directory.h"
#include "support/read_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace ka {
namespace {

void CollectKeys(const nlohmann::json& value, std::set<std::string>& keys) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            keys.insert(it.key());
            CollectKeys(*it, keys);
        }
    } else if (value.is_array()) {
        for (const auto& item : value)
            CollectKeys(item, keys);
    }
}

TEST(RemoteValuesDictionary, HoldsEveryKeyOfTheRecordTree) {
    std::set<std::string> keys;
    CollectKeys(nlohmann::json::parse(ToJson(RemoteValuesLoad{})), keys);
    ASSERT_GT(keys.size(), 50u);
    for (const char* name : {"remote_values_load.dict", "app_config.dict"}) {
        const auto file = ka::SourceDirectory() / "fuzz" / name;
        ASSERT_TRUE(std::ifstream(file)) << file;
        const std::string text = test::ReadText(file);
        for (const std::string& key : keys)
            EXPECT_NE(text.find("\"\\\"" + key + "\\\"\""), std::string::npos)
                << name << " lacks " << key;
    }
}

} // namespace
} // namespace ka
