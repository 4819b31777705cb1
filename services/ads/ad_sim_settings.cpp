/*
 * Turns text keys such as admob.banner.fill into checked settings for each simulated network and
 * format. Single assignments and JSON files both end in Set, a file being flattened into the same
 * dotted keys first. Set picks the network, then either one format or the network level, where a
 * format key applies to all of that network's formats. A refused key or file leaves the settings
 * as they were and explains itself through the error pointer, which must not be null.
 */
#include "services/ads/ad_sim_settings.h"

#include "platform/number_text.h"
#include "runtime/file_text.h"
#include "runtime/json_nesting.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace ka {
namespace {

constexpr std::string_view kFormats[] = {"banner", "mrec", "interstitial", "rewarded", "app_open"};

bool ParseDouble(std::string_view text, double& out) {
    // std::from_chars for double reads the same on every locale.
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "0.5s" is refused. The finite test also keeps out NaN,
    // which would slip past the range checks of the callers because every comparison with it is
    // false.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool ParseInt(std::string_view text, int64_t& out) {
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseChance(std::string_view text, double& out) {
    double v = 0;
    if (!ParseDouble(text, v) || v < 0 || v > 1) return false;
    // The setting is written only once the value has passed, so a refused one keeps its old
    // chance. Both ends are allowed: 0 and 1 are good, 1.01 is not.
    out = v;
    return true;
}

bool ParseSeconds(std::string_view text, float& out) {
    double v = 0;
    // An hour bounds every wait a person would set; more is a typo.
    if (!ParseDouble(text, v) || v < 0 || v > 3600) return false;
    out = static_cast<float>(v);
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    // The comma operator stores the value and then returns true for success; the line below stores
    // false and still returns true.
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

/// Whether a key was one of the known ones and its value good.
enum class Outcome { Unknown, Bad, Ok };

// Unknown and Bad are kept apart so that Set can say whether the key or its value was wrong. Each
// branch assigns its field only after the value has passed.
Outcome SetFormatKey(AdFormatSimSettings& f, std::string_view name, std::string_view value) {
    auto ok = [](bool good) { return good ? Outcome::Ok : Outcome::Bad; };
    if (name == "fill") return ok(ParseChance(value, f.fill));
    if (name == "latency") return ok(ParseSeconds(value, f.latency));
    if (name == "error_rate") return ok(ParseChance(value, f.errorRate));
    if (name == "show_error_rate") return ok(ParseChance(value, f.showErrorRate));
    if (name == "collapsible_fill") return ok(ParseChance(value, f.collapsibleFill));
    if (name == "paid_micros") {
        int64_t v = 0;
        if (!ParseInt(value, v) || v < 0) return Outcome::Bad;
        f.paidMicros = v;
        return Outcome::Ok;
    }
    if (name == "currency") {
        // Three ASCII capitals are required, so "usd" is refused and not converted.
        if (value.size() != 3) return Outcome::Bad;
        for (char c : value)
            if (c < 'A' || c > 'Z') return Outcome::Bad;
        f.currency = std::string(value);
        return Outcome::Ok;
    }
    if (name == "error_codes") {
        // Codes gather in a local list, so a bad one in the middle leaves the old list whole.
        std::vector<int> codes;
        std::size_t start = 0;
        // For "3,2" the start moves from 0 to 2 and then to 4, past the size of 3, which ends the
        // loop. The equality lets an empty last piece be parsed and refused, so "3," is bad and
        // not read as one code.
        while (start <= value.size()) {
            const std::size_t comma = std::min(value.find(',', start), value.size());
            int64_t code = 0;
            if (!ParseInt(value.substr(start, comma - start), code) || code < -100000 ||
                code > 100000)
                return Outcome::Bad;
            codes.push_back(static_cast<int>(code));
            start = comma + 1;
        }
        f.errorCodes = std::move(codes);
        return Outcome::Ok;
    }
    return Outcome::Unknown;
}

Outcome SetNetworkKey(AdNetworkSimSettings& n, std::string_view name, std::string_view value) {
    auto ok = [](bool good) { return good ? Outcome::Ok : Outcome::Bad; };
    if (name == "seed") {
        int64_t v = 0;
        // The seed is read as a signed number, so the upper half of the uint64_t range cannot be
        // given.
        if (!ParseInt(value, v) || v < 0) return Outcome::Bad;
        n.seed = static_cast<uint64_t>(v);
        return Outcome::Ok;
    }
    if (name == "manual") return ok(ParseBool(value, n.manual));
    if (name == "callback_threads") {
        // More threads than this says nothing a test could not say with 64.
        int64_t v = 0;
        if (!ParseInt(value, v) || v < 1 || v > 64) return Outcome::Bad;
        n.callbackThreads = static_cast<int>(v);
        return Outcome::Ok;
    }
    if (name == "event_latency") return ok(ParseSeconds(value, n.eventLatency));
    if (name == "paid_delay") return ok(ParseSeconds(value, n.paidDelay));
    if (name == "close_delay") return ok(ParseSeconds(value, n.closeDelay));
    if (name == "reward_countdown") return ok(ParseSeconds(value, n.rewardCountdown));
    if (name == "expanded_seconds") return ok(ParseSeconds(value, n.expandedSeconds));
    // A format key at network level sets it for every format.
    Outcome result = Outcome::Unknown;
    // This stops at the first refusal, when earlier formats may already have changed, so the
    // caller must pass a copy it can throw away. A network without formats leaves the result
    // Unknown.
    for (auto& [format, f] : n.formats) {
        result = SetFormatKey(f, name, value);
        if (result != Outcome::Ok) return result;
    }
    return result;
}

/// Flattens nested objects into dotted keys with text values.
bool Flatten(const nlohmann::json& j, const std::string& prefix,
             std::vector<std::pair<std::string, std::string>>& out, std::string* error) {
    // An object {"admob": {"banner": {"fill": 0.5}}} becomes the key admob.banner.fill with the
    // text 0.5. Keys are joined as they stand, so a top-level "admob.fill" means the same as fill
    // nested in admob.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        const nlohmann::json& v = it.value();
        if (v.is_object()) {
            if (!Flatten(v, key, out, error)) return false;
        } else if (v.is_string()) {
            // Quoted values pass through unchanged, so "0.5" in quotes sets a number just as 0.5
            // does.
            out.emplace_back(key, v.get<std::string>());
        } else if (v.is_boolean()) {
            out.emplace_back(key, v.get<bool>() ? "true" : "false");
        } else if (v.is_number_integer()) {
            // Whole numbers must be tested before is_number, which is true for them too.
            out.emplace_back(key, std::to_string(v.get<int64_t>()));
        } else if (v.is_number()) {
            out.emplace_back(key, v.dump());
        } else if (v.is_array()) {
            std::string list;
            for (const auto& e : v) {
                if (!e.is_number_integer()) {
                    *error = "\"" + key + "\": expected a list of whole numbers";
                    return false;
                }
                if (!list.empty()) list += ',';
                // A list [3, 2] becomes "3,2", the form SetFormatKey splits again for error_codes.
                list += std::to_string(e.get<int64_t>());
            }
            out.emplace_back(key, list);
        } else {
            *error = "\"" + key + "\": expected a number, text, true or false";
            return false;
        }
    }
    return true;
}

} // namespace

const AdFormatSimSettings& AdNetworkSimSettings::Format(std::string_view format) const {
    // The default is static so that the returned reference stays valid, and looking up an unknown
    // format adds nothing to the map.
    static const AdFormatSimSettings kDefault;
    auto it = formats.find(format);
    return it == formats.end() ? kDefault : it->second;
}

AdSimSettings::AdSimSettings() {
    for (const char* network : {"admob", "max"}) {
        AdNetworkSimSettings& n = m_networks[network];
        // Indexing alone creates each entry with its defaults. The entries have to exist
        // beforehand, because Set looks formats up and refuses a name it does not find.
        for (std::string_view format : kFormats)
            n.formats[std::string(format)];
        // Banners come back sooner than full-screen adverts.
        n.formats["banner"].latency = 0.3f;
        n.formats["mrec"].latency = 0.3f;
    }
}

const AdNetworkSimSettings& AdSimSettings::Network(std::string_view name) const {
    static const AdNetworkSimSettings kNone;
    auto it = m_networks.find(name);
    return it == m_networks.end() ? kNone : it->second;
}

AdNetworkSimSettings& AdSimSettings::Network(std::string_view name) {
    // Unlike the const overload, this adds a missing network. Overloads go by the object's
    // constness, so even a plain read through a non-const AdSimSettings adds one.
    return m_networks[std::string(name)];
}

bool AdSimSettings::Set(std::string_view key, std::string_view value, std::string* error) {
    const std::size_t dot = key.find('.');
    // For admob.banner.fill the network is admob and the rest is banner.fill, which splits again
    // into the format banner and the name fill. A key without a dot names no network and is
    // refused.
    auto network =
        dot == std::string_view::npos ? m_networks.end() : m_networks.find(key.substr(0, dot));
    if (network == m_networks.end()) {
        *error = "unknown ad simulation key \"" + std::string(key) +
                 "\" (keys start with admob. or max.)";
        return false;
    }
    const std::string_view rest = key.substr(dot + 1);
    Outcome outcome = Outcome::Unknown;
    if (const std::size_t dot2 = rest.find('.'); dot2 != std::string_view::npos) {
        auto format = network->second.formats.find(rest.substr(0, dot2));
        // An unknown format leaves the outcome Unknown. The rest splits at its first dot, so
        // further dots stay in the name and match no key.
        if (format != network->second.formats.end())
            outcome = SetFormatKey(format->second, rest.substr(dot2 + 1), value);
    } else {
        // Applied to a copy, so that a bad value for one format changes none.
        AdNetworkSimSettings copy = network->second;
        outcome = SetNetworkKey(copy, rest, value);
        if (outcome == Outcome::Ok) network->second = std::move(copy);
    }
    if (outcome == Outcome::Unknown)
        *error = "unknown ad simulation key \"" + std::string(key) + "\"";
    else if (outcome == Outcome::Bad)
        *error = "bad value \"" + std::string(value) + "\" for ad simulation key \"" +
                 std::string(key) + "\"";
    return outcome == Outcome::Ok;
}

bool AdSimSettings::SetAssignment(std::string_view assignment, std::string* error) {
    // Only the first equals sign splits, so later ones belong to the value.
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        *error = "expected KEY=VALUE, got \"" + std::string(assignment) + "\"";
        return false;
    }
    return Set(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

bool AdSimSettings::LoadFile(const std::filesystem::path& file, std::string* error) {
    std::string text;
    if (std::string why = ReadRegularFile(file, text); !why.empty()) {
        *error = why;
        return false;
    }
    return LoadJsonText(text, file.string(), error);
}

bool AdSimSettings::LoadJsonText(std::string_view text, std::string_view name, std::string* error) {
    const std::string where(name);
    // The depth is checked before parsing because Flatten calls itself once for each nested
    // object.
    if (std::string deep = CheckJsonNesting(text); !deep.empty()) {
        *error = where + ": " + deep;
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests for.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *error = where + ": not a JSON object";
        return false;
    }
    std::vector<std::pair<std::string, std::string>> keys;
    std::string why;
    if (!Flatten(j, "", keys, &why)) {
        *error = where + ": " + why;
        return false;
    }
    // Keys go into a copy that replaces the settings only when all are good, so a file whose last
    // key is wrong changes nothing.
    AdSimSettings copy = *this;
    for (const auto& [key, value] : keys)
        if (!copy.Set(key, value, &why)) {
            *error = where + ": " + why;
            return false;
        }
    *this = std::move(copy);
    return true;
}

} // namespace ka
