// The studio's document checker on any text: it never fails on its own
// input, its findings are always a JSON array, and a document it passes
// without errors is one the game reads.

#include "ads/orchestration/remote_values_load.h"
#include "harness/config_check.h"
#include "platform/json.h"
#include "platform/log.h"
#include "scenes/ad_layer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
std::string g_builtInText;
ka::RemoteValuesLoad g_builtIn;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ka::Log::SetEnabled(false);
    g_builtInText = ka::BuiltInRemoteDocument();
    if (!ka::FromJsonOverwrite(g_builtInText, g_builtIn)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ka;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<ConfigFinding> findings = CheckConfigDocument(text, g_builtInText);
    if (!nlohmann::json::parse(FindingsJson(findings), nullptr, false).is_array()) std::abort();
    for (const ConfigFinding& f : findings)
        (void)FormatFinding(f);
    if (!HasErrors(findings)) {
        const ExtractedDocument extracted = ExtractDocument(text);
        RemoteValuesLoad tree = g_builtIn;
        if (!extracted.error.empty() || !FromJsonOverwrite(extracted.document, tree)) std::abort();
    }
    return 0;
}
