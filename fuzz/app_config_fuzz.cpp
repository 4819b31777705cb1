// The app configuration as the remote configuration service delivers it: the
// outer object parsed as the desktop source does, then its "RemoteJsonValues"
// (a JSON string holding the document, or the document as an object) read
// into the record tree over the built-in document.

#include "ads/orchestration/remote_values_load.h"
#include "platform/json.h"
#include "platform/log.h"
#include "scenes/ad_layer.h"
#include "services/desktop/desktop_remote_config.h"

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
    AppConfig config;
    config.Set("kept", "1");
    std::string error;
    if (!DesktopRemoteConfig::ParseAppConfig(text, config, error)) {
        // A refused answer replaces nothing: the cache or the last fetch stand.
        if (error.empty() || config.Values().size() != 1 || config.GetJson("kept", "") != "1")
            std::abort();
        return 0;
    }
    RemoteValuesLoad tree = g_builtIn;
    const std::string before = ToJson(tree);
    if (!FromJsonOverwrite(config.GetJson("RemoteJsonValues", "{}"), tree)) {
        if (ToJson(tree) != before) std::abort();
        return 0;
    }
    const std::string written = ToJson(tree);
    RemoteValuesLoad again;
    if (!FromJsonOverwrite(written, again) || ToJson(again) != written) std::abort();
    return 0;
}
