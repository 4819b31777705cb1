// The deployment settings file: parsed whole or refused, and each section the
// desktop reads taken into its record without harm; a section that does not
// fit leaves the record as it was.

#include "platform/json.h"
#include "platform/log.h"
#include "scenes/ad_layer.h"
#include "scenes/deployment_settings.h"
#include "services/ads/ad_sim_settings.h"
#include "services/journal/analytics_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <class T> void ReadSection(const ka::DeploymentSettings& settings, const char* name) {
    T record;
    const std::string section = settings.Section(name);
    T direct;
    const bool fits = static_cast<bool>(ka::FromJsonOverwrite(section, direct));
    settings.Read(name, record);
    // What Read took is exactly what the section says, or nothing at all.
    if (ka::ToJson(record) != (fits ? ka::ToJson(direct) : ka::ToJson(T{}))) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ka::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ka;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<DeploymentSettings> settings = DeploymentSettings::Parse(text, "fuzz", error);
    if (!settings) {
        if (error.empty()) std::abort();
        return 0;
    }
    ReadSection<RemoteConfigSettings>(*settings, "RemoteConfig");
    ReadSection<ConnectivitySettings>(*settings, "Connectivity");
    AdSimSettings sim;
    sim.LoadJsonText(settings->Section("AdSimulation"), "fuzz", &error);
    AnalyticsSettings analytics;
    ParseAnalyticsSettings(settings->Section("analytics"), "fuzz", analytics, error);
    // A value set per key lands on the section the file gave.
    settings->Set("RemoteConfig", "maxBytes", "7");
    RemoteConfigSettings remote;
    settings->Read("RemoteConfig", remote);
    return 0;
}
