/*
 * Turns the JSON text of the analytics section into settings, one service's object after another,
 * and stops at the first value it cannot accept. A small reader looks up each field and writes it
 * straight into the caller's struct, so an absent field keeps what the struct already held, and a
 * false result can leave earlier fields changed. Keys it does not look for are ignored.
 */
#include "services/journal/analytics_settings.h"

#include <nlohmann/json.hpp>

namespace ka {
namespace {

using Json = nlohmann::json;

struct Reader {
    std::string_view source;
    std::string& error;

    // Returns false in every case, so a caller can set the error and give up in one statement. A
    // gameKey of the wrong type is named as analytics.gameAnalytics.gameKey.
    bool Fail(const std::string& path, const std::string& why) {
        error = std::string(source) + ": analytics." + path + ": " + why;
        return false;
    }
    bool Text(const Json& obj, const char* key, const std::string& path, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        // An explicit null is present, not absent, so it fails here instead of keeping the
        // default.
        if (!it->is_string()) return Fail(path + "." + key, "expected a text");
        out = it->get<std::string>();
        return true;
    }
    bool Bool(const Json& obj, const char* key, const std::string& path, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail(path + "." + key, "expected true or false");
        out = it->get<bool>();
        return true;
    }
    bool Count(const Json& obj, const char* key, const std::string& path, std::size_t& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        // The parser holds a whole number written without a minus sign as unsigned: 500 passes,
        // while -5, 2.5 and 2.0 fail, as does 0.
        if (!it->is_number_unsigned() || it->get<uint64_t>() == 0)
            return Fail(path + "." + key, "expected a whole number above 0");
        out = it->get<std::size_t>();
        return true;
    }
    bool Object(const Json& obj, const char* key, const std::string& path, const Json*& out) {
        // Cleared first because the caller reuses one pointer for its sections; otherwise an
        // absent section would be read from the previous section's object.
        out = nullptr;
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_object())
            return Fail(path.empty() ? key : path + "." + key, "expected an object");
        out = &*it;
        return true;
    }
};

bool DependencyStatusNamed(const std::string& name, FirebaseDependencyStatus& out) {
    // Relies on the statuses being numbered without gaps from 0 to UnavailableOther; one numbered
    // beyond it would not be found.
    for (int i = 0; i <= static_cast<int>(FirebaseDependencyStatus::UnavailableOther); ++i) {
        const auto status = static_cast<FirebaseDependencyStatus>(i);
        if (name == ToString(status)) {
            out = status;
            return true;
        }
    }
    return false;
}

} // namespace

bool ParseAnalyticsSettings(std::string_view sectionJson, std::string_view source,
                            AnalyticsSettings& out, std::string& error) {
    // With exceptions off, malformed text gives a discarded value, which ends in the same error as
    // valid JSON that is not an object.
    const Json analytics = Json::parse(sectionJson, nullptr, false);
    if (analytics.is_discarded() || !analytics.is_object()) {
        error = std::string(source) + ": analytics: expected an object";
        return false;
    }
    Reader r{source, error};
    const Json* obj = nullptr;
    if (!r.Object(analytics, "appMetrica", "", obj)) return false;
    if (obj &&
        (!r.Text(*obj, "apiKey", "appMetrica", out.appMetrica.apiKey) ||
         !r.Count(*obj, "maxBufferedEvents", "appMetrica", out.appMetricaBuffer.maxBufferedEvents)))
        return false;
    if (!r.Object(analytics, "gameAnalytics", "", obj)) return false;
    if (obj && (!r.Text(*obj, "gameKey", "gameAnalytics", out.gameAnalytics.gameKey) ||
                !r.Text(*obj, "secretKey", "gameAnalytics", out.gameAnalytics.secretKey)))
        return false;
    if (!r.Object(analytics, "firebase", "", obj)) return false;
    if (obj) {
        std::string status, fetch;
        if (!r.Text(*obj, "projectId", "firebase", out.firebase.projectId) ||
            !r.Text(*obj, "appId", "firebase", out.firebase.appId) ||
            !r.Text(*obj, "apiKey", "firebase", out.firebase.apiKey) ||
            !r.Text(*obj, "dependencyStatus", "firebase", status) ||
            !r.Text(*obj, "fetch", "firebase", fetch))
            return false;
        // The text stays empty when the key is absent, and the default status is then kept.
        if (!status.empty() && !DependencyStatusNamed(status, out.firebase.dependencyStatus))
            return r.Fail("firebase.dependencyStatus",
                          "\"" + status +
                              "\" is not a dependency status (Available, "
                              "UnavailableMissing, UnavailableOther, ...)");
        if (fetch == "Success")
            out.firebase.fetchOutcome = FirebaseFetchOutcome::Success;
        else if (fetch == "Failure")
            out.firebase.fetchOutcome = FirebaseFetchOutcome::Failure;
        else if (fetch == "Pending")
            out.firebase.fetchOutcome = FirebaseFetchOutcome::Pending;
        else if (!fetch.empty())
            return r.Fail("firebase.fetch", "\"" + fetch + "\" is not Success, Failure or Pending");
    }
    return true;
}

} // namespace ka
