// The orchestrator's document reader on the whole record tree, starting from
// the built-in document as the game does: any text is read or refused whole,
// and what it reads writes back to a document that reads to itself.

#include "ads/orchestration/remote_values_load.h"
#include "platform/json.h"
#include "platform/log.h"
#include "scenes/ad_layer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
ka::RemoteValuesLoad g_builtIn;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ka::Log::SetEnabled(false);
    if (!ka::FromJsonOverwrite(ka::BuiltInRemoteDocument(), g_builtIn)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ka;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RemoteValuesLoad tree = g_builtIn;
    const std::string before = ToJson(tree);
    if (!FromJsonOverwrite(text, tree)) {
        // A refused document leaves the last good one's records.
        if (ToJson(tree) != before) std::abort();
        return 0;
    }
    const std::string written = ToJson(tree);
    RemoteValuesLoad again;
    if (!FromJsonOverwrite(written, again) || ToJson(again) != written) std::abort();
    return 0;
}
