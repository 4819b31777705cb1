/*
 * Checks a remote configuration document and reports findings, each with a severity, a kind, a
 * dotted path and a message. Locate parses the text and unwraps the document, KeyWalker compares
 * its keys and value types with the field list of RemoteValuesLoad, ReadOver loads it on top of
 * the built-in document, and Rules then judges the resulting values. The order matters, because
 * Rules needs a tree that was read successfully. Extraction and comparison share the same Locate
 * step, and comparison also shares ReadOver, so they accept the same input shapes as the check.
 */
#include "harness/config_check.h"

#include "ads/orchestration/remote_values_load.h"
#include "runtime/json_nesting.h"
#include "runtime/json_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace ka {
namespace {

using nlohmann::json;
using Severity = ConfigFinding::Severity;

constexpr std::string_view kDocumentKey = "RemoteJsonValues";

// Pairs the record's address with a captureless lambda that restores its type, so code that knows
// nothing of T can visit its fields. The reference does not own the record, which must outlive it.
template <class T> RecordRef RefOf(T& record) {
    return RecordRef{&record, [](void* r, FieldVisitor& v) { static_cast<T*>(r)->VisitFields(v); }};
}

// An empty path gives the bare name, so top-level fields have no leading dot.
std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// Dumping through JSON escapes quotes and line breaks inside the value, so the message stays on
// one line.
std::string Quoted(std::string_view s) {
    return json(std::string(s)).dump();
}

/// 1-based line and column of byte offset `at` of `text`.
std::pair<int, int> LineColumn(std::string_view text, std::size_t at) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

/// Parses `text`; on failure a "json" finding with the position of the fault.
std::optional<json> Parse(std::string_view text, const std::string& where,
                          std::vector<ConfigFinding>& out) {
    // Line and column 0 stand for "no position"; the formatters leave them out.
    ConfigFinding f{Severity::Error, "json", where, {}, 0, 0};
    // Nesting is checked before the parser runs, so text that is too deep is refused without being
    // parsed. Such a finding keeps line and column 0.
    if (std::string deep = CheckJsonNesting(text); !deep.empty()) {
        f.message = "invalid JSON: " + deep;
        out.push_back(f);
        return std::nullopt;
    }
    try {
        // A key given twice in one object is legal JSON, and the last one
        // silently wins: the studio hears of it.
        struct Level {
            std::string name;
            std::set<std::string> keys;
        };
        // A stack of the objects and arrays open at this point of the parse. Each level holds its
        // own path and the keys met so far, so the same key in two sibling objects is no
        // duplicate.
        std::vector<Level> levels;
        std::string lastKey;
        std::vector<ConfigFinding> duplicates;
        // For {"Banner":{"AdStatus":true,"AdStatus":false}} the outer object is pushed under
        // `where`, the key sets lastKey to "Banner", and the inner object is pushed with that
        // joined on. The second "AdStatus" then fails to insert and is reported as
        // Banner.AdStatus.
        json::parser_callback_t spot = [&](int, json::parse_event_t event, json& parsed) {
            using E = json::parse_event_t;
            if (event == E::object_start || event == E::array_start) {
                levels.push_back({levels.empty() ? where : Join(levels.back().name, lastKey), {}});
                // Containers inside an array have no key, so they are named "[]" in the path.
                lastKey = event == E::array_start ? "[]" : "";
            } else if (event == E::object_end || event == E::array_end) {
                if (!levels.empty()) levels.pop_back();
                // After a container closes, the next one in the same array must again be called
                // "[]". In an object the next key event overwrites this.
                lastKey = "[]";
            } else if (event == E::key && !levels.empty() && parsed.is_string()) {
                lastKey = parsed.get<std::string>();
                if (!levels.back().keys.insert(lastKey).second)
                    duplicates.push_back({Severity::Warning, "duplicate-key",
                                          Join(levels.back().name, lastKey),
                                          "given more than once in its object; only the last is "
                                          "read",
                                          0, 0});
            }
            // Returning false would make the parser discard the value; the callback is here to
            // observe, not to filter.
            return true;
        };
        json doc = json::parse(text, spot);
        // Duplicates are handed over only once the whole text has parsed, so invalid text yields
        // its syntax finding without warnings about a half-read document.
        out.insert(out.end(), duplicates.begin(), duplicates.end());
        return doc;
    } catch (const json::parse_error& e) {
        // The library stops on the byte that made the text invalid (for a
        // bad literal, the one after it); that is where an editor should go.
        std::string what = e.what();
        // The library counts bytes from 1 while LineColumn takes an offset from 0, so byte 5
        // becomes offset 4. A byte of 0 is kept at 0 rather than wrapping round.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::tie(f.line, f.column) = LineColumn(text, at);
        // Keep the reason: drop the tag and the library's own position.
        if (auto column = what.find("column "); column != std::string::npos)
            if (auto colon = what.find(": ", column); colon != std::string::npos)
                what.erase(0, colon + 2);
        f.message = "invalid JSON: " + what;
    } catch (const std::exception& e) {
        f.message = std::string("invalid JSON: ") + e.what();
    }
    out.push_back(f);
    return std::nullopt;
}

/// Edit distance with adjacent transpositions counted once (optimal string
/// alignment), case-insensitive: "Sqaure" is one edit from "Square".
std::size_t Distance(std::string_view a, std::string_view b) {
    const auto low = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    // d[i][j] is the number of edits that turn the first i characters of `a` into the first j of
    // `b`. The first column and row are the cost of deleting or inserting everything.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = low(a[i - 1]) == low(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // For "Sqaure" and "Square" this applies at i = 4, j = 4, where "au" meets "ua":
            // d[2][2] + 1 = 1, instead of the 2 edits that separate changes would cost.
            if (i > 1 && j > 1 && low(a[i - 1]) == low(b[j - 2]) && low(a[i - 2]) == low(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

/// The field of `fields` a person most likely meant by `key`, or empty.
std::string_view NearestField(std::string_view key, const std::vector<std::string_view>& fields) {
    std::string_view best;
    std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
    for (std::string_view f : fields) {
        const std::size_t d = Distance(key, f);
        // The strict comparison lets the earliest field in the list win a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = f;
        }
    }
    // A third of the key, at least one edit and at most four: close enough
    // to be a slip of the keyboard, not another word.
    const std::size_t limit = std::clamp<std::size_t>(key.size() / 3, 1, 4);
    // A key of 2 characters allows 1 edit, one of 7 allows 2, and one of 20 is capped at 4. With
    // no fields the distance stays at its maximum and the result is empty.
    return bestDistance <= limit ? best : std::string_view{};
}

bool IsInteger(const json& j, int64_t min, int64_t max) {
    // Unsigned values come first because the library also counts them as integers, and one above
    // the int64 range would change its value if read as int64_t. The lower bound is not tested
    // here, so callers must pass a `min` of at most 0 and a `max` of at least 0.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(max);
    if (j.is_number_integer()) return j.get<int64_t>() >= min && j.get<int64_t>() <= max;
    // A number written with a fraction part passes if that part is zero: 3.0 is accepted, 3.5 is
    // not.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        return std::trunc(d) == d && d >= static_cast<double>(min) && d <= static_cast<double>(max);
    }
    return false;
}

// Scalars are shown with their value so that the message points at the mistake; arrays and
// objects, which may be long, are named by kind alone.
std::string TypeName(const json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_number()) return "the number " + j.dump();
    if (j.is_string()) return "the string " + j.dump();
    if (j.is_array()) return "an array";
    return "an object";
}

/// Walks the field list beside the parsed document: keys that match no
/// field, and values the reader refuses.
class KeyWalker final : public FieldVisitorBase {
public:
    KeyWalker(std::vector<ConfigFinding>& out) : m_out(out) {}

    // Visiting the record calls back into the overrides below, which check the values and fill
    // `seen` with the field names. Only after that can the remaining keys be judged, since an
    // unknown key is one that no field asked for.
    void Walk(const json& object, RecordRef record, const std::string& path) {
        // A nested record re-enters Walk through Record, so the outer object's state is saved here
        // and restored at the end. Without that, the outer record's remaining fields would be
        // looked up in the inner object.
        const json* savedObject = m_object;
        std::vector<std::string_view>* savedSeen = m_seen;
        const std::string savedPath = m_path;
        std::vector<std::string_view> seen;
        m_object = &object;
        m_seen = &seen;
        m_path = path;
        record.VisitFields(*this);
        for (const auto& [key, value] : object.items()) {
            // The match is exact, including case. A key "banner" beside a field "Banner" is
            // therefore unknown, but since Distance ignores case it gets "Banner" as the
            // suggestion.
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            std::string message = "no field " + Quoted(key) + " here; the game ignores this key";
            if (std::string_view near = NearestField(key, seen); !near.empty())
                message += " (did you mean " + Quoted(near) + "?)";
            m_out.push_back({Severity::Warning, "unknown-key", Join(path, key), message, 0, 0});
        }
        m_object = savedObject;
        m_seen = savedSeen;
        m_path = savedPath;
    }

    int TypeErrors() const { return m_typeErrors; }

    void Bool(std::string_view n, bool&) override {
        // An absent key is no error, here as in the other overrides. A null is refused for a flag,
        // a number or a record.
        if (const json* j = Find(n); j && !j->is_boolean()) Wrong(n, *j, "true or false");
    }
    void Int32(std::string_view n, int32_t&) override {
        if (const json* j = Find(n); j && !IsInteger(*j, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()))
            Wrong(n, *j, "a whole number");
    }
    void Float(std::string_view n, float&) override {
        // The value must still be finite once narrowed: 1e39 fits a double but exceeds the largest
        // float, about 3.4e38.
        if (const json* j = Find(n);
            j && (!j->is_number() || !std::isfinite(static_cast<float>(j->get<double>()))))
            Wrong(n, *j, "a number");
    }
    void String(std::string_view n, std::string&) override {
        // A string is the one kind of field for which null is accepted.
        if (const json* j = Find(n); j && !j->is_string() && !j->is_null())
            Wrong(n, *j, "a string");
    }
    void Record(std::string_view n, RecordRef r) override {
        const json* j = Find(n);
        if (!j) return;
        // A value of the wrong type is not descended into, so it gives one finding and none for
        // the fields beneath it.
        if (!j->is_object()) return Wrong(n, *j, "an object");
        Walk(*j, r, Join(m_path, n));
    }

private:
    const json* Find(std::string_view name) {
        // The name is noted before the lookup, so a field absent from the document can still be
        // suggested for a misspelt key.
        m_seen->push_back(name);
        auto it = m_object->find(name);
        return it == m_object->end() ? nullptr : &*it;
    }
    void Wrong(std::string_view n, const json& j, std::string_view expected) {
        // The count lets CheckConfigDocument tell whether a refusal by the reader has already been
        // explained.
        ++m_typeErrors;
        m_out.push_back({Severity::Error, "type", Join(m_path, n),
                         "expected " + std::string(expected) + ", not " + TypeName(j) +
                             "; the game then reads none of the document",
                         0, 0});
    }

    std::vector<ConfigFinding>& m_out;
    // This and m_seen point at something only while a Walk is running, and Find relies on that.
    const json* m_object = nullptr;
    std::vector<std::string_view>* m_seen = nullptr;
    std::string m_path;
    int m_typeErrors = 0;
};

/// The direct fields of one record, by name.
struct Fields final : FieldVisitorBase {
    // The transparent comparator lets B, S and the other lookups search by string_view without
    // building a string.
    std::map<std::string, bool, std::less<>> bools;
    std::map<std::string, int32_t, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> strings;
    // Nested records are kept as references into the visited tree, in the order they were visited,
    // so that tree must outlive this collection. The scalars above are copies.
    std::vector<std::pair<std::string, RecordRef>> records;
    void Bool(std::string_view n, bool& v) override { bools[std::string(n)] = v; }
    void Int32(std::string_view n, int32_t& v) override { ints[std::string(n)] = v; }
    void Float(std::string_view n, float& v) override { floats[std::string(n)] = v; }
    void String(std::string_view n, std::string& v) override { strings[std::string(n)] = v; }
    void Record(std::string_view n, RecordRef r) override { records.emplace_back(n, r); }

    static Fields Of(RecordRef r) {
        Fields f;
        r.VisitFields(f);
        return f;
    }
    // The name must be a field of the matching type in the visited record: neither this lookup nor
    // S has a fallback for a missing name.
    bool B(std::string_view n) const { return bools.find(n)->second; }
    const std::string& S(std::string_view n) const { return strings.find(n)->second; }
};

// The two networks differ in CenterLeft and CenterRight, which only the MAX list has; "CenterLeft"
// on an AdMob banner is therefore reported. Names are compared with their case.
constexpr std::array<std::string_view, 7> kAdmobPositions = {
    "TopLeft", "TopCenter", "TopRight", "Center", "BottomLeft", "BottomCenter", "BottomRight"};
constexpr std::array<std::string_view, 9> kMaxPositions = {
    "TopLeft",     "TopCenter",  "TopRight",     "Center",     "CenterLeft",
    "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
constexpr std::array<std::string_view, 4> kSizes = {"Banner", "Adaptive", "Smart", "Collapsible"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view s) {
    return std::find(names.begin(), names.end(), s) != names.end();
}

/// The judgements on the document as the game holds it once read.
class Rules {
public:
    // The tree and the finding list are held by reference and must outlive this object.
    Rules(RemoteValuesLoad& tree, std::string prefix, std::vector<ConfigFinding>& out)
        : m_tree(tree), m_prefix(std::move(prefix)), m_out(out) {}

    // The tree also holds built-in values for keys the document left out, so a finding may concern
    // a key that its author never wrote.
    void Run() {
        const MainControlSwitch& sw = m_tree.Main_Control_Switch;
        Section("AppOpen", RefOf(m_tree.AppOpen), sw.All_AppOpen_Status, "All_AppOpen_Status");
        Section("Banner", RefOf(m_tree.Banner), sw.All_Banner_Status, "All_Banner_Status");
        Section("SquareBanner", RefOf(m_tree.SquareBanner), sw.All_SquareBanner_Status,
                "All_SquareBanner_Status");
        Section("Interstitial", RefOf(m_tree.Interstitial), sw.All_Intersitial_Status,
                "All_Intersitial_Status");
        Section("Rewarded", RefOf(m_tree.Rewarded), sw.All_Rewarded_Status, "All_Rewarded_Status");
        AdBreak();
        Timers();
        MaxIdsOk();
    }

private:
    void Add(Severity s, const char* kind, const std::string& path, std::string message) {
        m_out.push_back({s, kind, Join(m_prefix, path), std::move(message), 0, 0});
    }

    void Section(const std::string& section, RecordRef r, bool formatOn, const char* switchName) {
        // The loop binds to a member of the temporary Fields, which keeps the whole temporary
        // alive until the loop ends. Each placement must have an AdStatus flag, and the branches
        // below rely on the further fields of their own section.
        for (auto& [name, record] : Fields::Of(r).records) {
            const Fields f = Fields::Of(record);
            const std::string path = section + "." + name;
            const bool on = f.B("AdStatus");
            // Only this direction is reported; a placement that is off under a switch that is on
            // is an ordinary setting.
            if (on && !formatOn)
                Add(Severity::Warning, "contradiction", path + ".AdStatus",
                    std::string("the placement is on but Main_Control_Switch.") + switchName +
                        " is off: it never shows");
            if (section == "AppOpen") AppOpenNetwork(path, name, f, on);
            if (section == "Banner")
                BannerNames(path, f.S("AdType"), "AdType", f.S("AdSize"), "AdSize",
                            f.S("BannerPosition"), "BannerPosition", on);
            if (section == "SquareBanner")
                SquareNames(path, f.S("AdType"), "AdType", f.S("SqaureBannerPosition"),
                            "SqaureBannerPosition", on);
            if (section == "Interstitial") {
                InterstitialNetwork(path + ".AdType", f.S("AdType"), on);
                // The level is fetched whether or not AdByLevel is on, but it is judged only when
                // it is. A threshold of 2 is the lowest that passes.
                const int32_t level = f.ints.find("AdByLevelNumber")->second;
                if (f.B("AdByLevel") && level <= 1)
                    Add(Severity::Warning, "contradiction", path + ".AdByLevelNumber",
                        "AdByLevel is on with a threshold of " + std::to_string(level) +
                            ": levels start at 1, so the threshold never holds an advert back");
            }
            if (section == "Rewarded") {
                if (Unknown(f.S("AdType"), on))
                    Add(Severity::Warning, "fallback", path + ".AdType",
                        "unknown network " + Quoted(f.S("AdType")) +
                            ": the MAX rewarded advert is asked (AdMob as fail-over when "
                            "Show_Rewarded_FailOver_Ads is on)");
            }
        }
    }

    static bool Unknown(const std::string& network, bool on) {
        // An empty name on a placement that is off counts as not filled in and is left alone,
        // while on an active placement it is reported. A wrong name such as "admob" is reported in
        // both cases, since it would matter once the placement is turned on.
        return network != "Admob" && network != "MAX" && (on || !network.empty());
    }

    void AppOpenNetwork(const std::string& path, const std::string& name, const Fields& f,
                        bool on) {
        const std::string& type = f.S("AdType");
        // This placement accepts "AdmobInter" as a third network, and an unknown name has a
        // different outcome there. Elsewhere in the section "AdmobInter" is itself unknown.
        const bool onPause = name == "OnPause_AppOpen";
        if (onPause && type == "AdmobInter") return;
        if (!Unknown(type, on)) return;
        Add(Severity::Warning, "fallback", path + ".AdType",
            "unknown network " + Quoted(type) +
                (onPause ? ": no advert is shown on return from the background (\"Admob\", "
                           "\"AdmobInter\" or \"MAX\")"
                         : ": the AdMob app-open advert is asked"));
    }

    // Takes the full path of the network key, because the interstitial placements and the ad break
    // both use it with different parents.
    void InterstitialNetwork(const std::string& path, const std::string& type, bool on) {
        if (Unknown(type, on))
            Add(Severity::Warning, "fallback", path,
                "unknown network " + Quoted(type) +
                    ": the MAX interstitial is asked (AdMob as fail-over when "
                    "Show_Intersitial_FailOver_Ads is on)");
    }

    // The key names are parameters because the ad break spells them differently from the Banner
    // section, for example AdBreakBannerType against AdType. Network, size and position are judged
    // separately, so one banner can give three findings.
    void BannerNames(const std::string& path, const std::string& type, const char* typeKey,
                     const std::string& size, const char* sizeKey, const std::string& position,
                     const char* positionKey, bool on) {
        if (Unknown(type, on))
            Add(Severity::Warning, "fallback", path + "." + typeKey,
                "unknown network " + Quoted(type) +
                    ": the MAX banner is shown when loaded (the AdMob one is not hidden first), "
                    "otherwise AdMob as fail-over when Show_Banner_FailOver_Ads is on");
        if (!OneOf(kSizes, size) && (on || !size.empty()))
            Add(Severity::Warning, "fallback", path + "." + sizeKey,
                "unknown banner size " + Quoted(size) + ": the standard banner size is used");
        if (!on && position.empty()) return;
        // The network decides which list applies. An unknown network is measured against the MAX
        // positions, in line with the fallback described above.
        if (type == "Admob" && !OneOf(kAdmobPositions, position)) {
            // The flag changes the fallback named in the message, not whether the position is
            // reported.
            const bool collapsible = m_tree.Other_Varibles.Collapsible_Banner_AfterLevels;
            Add(Severity::Warning, "fallback", path + "." + positionKey,
                "position " + Quoted(position) +
                    " is not an AdMob banner position: it falls back to " +
                    (collapsible ? "Top (Collapsible_Banner_AfterLevels is on)" : "TopLeft"));
        } else if (type != "Admob" && !OneOf(kMaxPositions, position)) {
            Add(Severity::Warning, "fallback", path + "." + positionKey,
                "unknown position " + Quoted(position) +
                    ": the MAX banner falls back to TopCenter");
        }
    }

    void SquareNames(const std::string& path, const std::string& type, const char* typeKey,
                     const std::string& position, const char* positionKey, bool on) {
        // With an unknown network the position has no effect, so the check stops after one
        // finding, where BannerNames goes on to the position.
        if (Unknown(type, on)) {
            Add(Severity::Warning, "fallback", path + "." + typeKey,
                "unknown network " + Quoted(type) +
                    ": the MAX square banner is shown at TopLeft, whatever the position");
            return;
        }
        if (!on && position.empty()) return;
        const bool admob = type == "Admob";
        if (admob ? !OneOf(kAdmobPositions, position) : !OneOf(kMaxPositions, position))
            Add(Severity::Warning, "fallback", path + "." + positionKey,
                "position " + Quoted(position) + " is not a" + (admob ? "n AdMob" : " MAX") +
                    " square banner position: it falls back to TopLeft");
    }

    void AdBreak() {
        // The ad break has three switches of its own, for the interstitial, the square banner and
        // the banner. Each check is given the one that governs it, so an unfilled part that is off
        // stays quiet.
        const AdBreakInterstitial& b = m_tree.AdBreak_Interstitial;
        InterstitialNetwork("AdBreak_Interstitial.AdType", b.AdType, b.AdStatus);
        SquareNames("AdBreak_Interstitial", b.AdBreakSqaureBannerType, "AdBreakSqaureBannerType",
                    b.SquareBannerPosition, "SquareBannerPosition", b.AdBreakSquareBanner);
        BannerNames("AdBreak_Interstitial", b.AdBreakBannerType, "AdBreakBannerType",
                    b.BannerAdSize, "BannerAdSize", b.BannerPosition, "BannerPosition",
                    b.AdBreakBanner);
    }

    void Timers() {
        // The limit is a float like the field, so a timer of exactly 0.3 compares equal and
        // passes.
        const float t = m_tree.Interstitial_LoadingPanel.Interstitial_AdTimer;
        if (t < 0.3f)
            Add(Severity::Warning, "contradiction",
                "Interstitial_LoadingPanel.Interstitial_AdTimer",
                "under 0.3 s: the advert is asked 0.3 s before the panel closes, so the wait "
                "ends at once");
        if (m_tree.RateUs_Panel.ShowAfterLevel == 0)
            Add(Severity::Warning, "contradiction", "RateUs_Panel.ShowAfterLevel",
                "0: the rate-us prompt is due only at level 0, that is never after a level");
    }

    void MaxIdsOk() {
        // Visits the strings of the record by name, so an id field added to it is checked without
        // a change here.
        for (auto& [name, value] : Fields::Of(RefOf(m_tree.AdIds.MaxIds)).strings) {
            if (value.empty()) continue; // empty keeps the controller's own id
            // Both length and digits must fit: 15 hexadecimal digits fail, as do 16 characters
            // with a letter beyond F. Upper and lower case both pass. This is the one rule in the
            // class that reports an error rather than a warning.
            const bool hex =
                value.size() == 16 && std::all_of(value.begin(), value.end(), [](char c) {
                    // isxdigit is undefined for negative values, which a plain char may hold for
                    // bytes outside ASCII.
                    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                });
            if (!hex)
                Add(Severity::Error, "max-id", "AdIds.MaxIds." + name,
                    Quoted(value) + " is not a MAX ad unit id (16 hexadecimal digits)");
        }
    }

    RemoteValuesLoad& m_tree;
    std::string m_prefix;
    std::vector<ConfigFinding>& m_out;
};

/// The document of an app configuration or a bare document, parsed.
struct Located {
    // Empty when no usable object was found; the reason is then among the findings.
    std::optional<json> document;
    std::string prefix; ///< "RemoteJsonValues" for an app configuration
};

// Accepts three shapes: a bare document, a configuration whose RemoteJsonValues is an object, and
// one where it is a string containing JSON. In the last two the prefix makes every path start at
// that key.
Located Locate(std::string_view text, std::vector<ConfigFinding>& out) {
    Located l;
    std::optional<json> top = Parse(text, "", out);
    if (!top) return l;
    if (!top->is_object()) {
        out.push_back(
            {Severity::Error, "type", "", "expected a JSON object, not " + TypeName(*top), 0, 0});
        return l;
    }
    auto it = top->find(kDocumentKey);
    // Without the wrapping key the whole object is taken as the document, and the prefix stays
    // empty.
    if (it == top->end()) {
        l.document = std::move(top);
        return l;
    }
    l.prefix = std::string(kDocumentKey);
    if (it->is_object()) {
        l.document = *it;
    } else if (it->is_string()) {
        // Marks where the inner parse starts adding findings, so the note about positions goes to
        // those and not to findings from the outer text.
        const std::size_t before = out.size();
        l.document = Parse(it->get_ref<const std::string&>(), l.prefix, out);
        for (std::size_t i = before; i < out.size(); ++i)
            out[i].message += " (line and column inside the RemoteJsonValues string)";
        // A string such as "5" is valid JSON without being an object. The document is cleared so
        // that callers see the same empty result as after a syntax error.
        if (l.document && !l.document->is_object()) {
            out.push_back({Severity::Error, "type", l.prefix,
                           "expected a JSON object, not " + TypeName(*l.document), 0, 0});
            l.document.reset();
        }
    } else {
        out.push_back({Severity::Error, "type", l.prefix,
                       "expected a string or an object, not " + TypeName(*it), 0, 0});
    }
    return l;
}

/// The document read over the built-in one, as the game reads it.
bool ReadOver(const json& document, std::string_view builtIn, RemoteValuesLoad& tree,
              std::string& error) {
    // The built-in document goes in first, so a key missing from `document` keeps its built-in
    // value. When this returns false the tree must not be used, as it may hold the built-in values
    // alone.
    if (JsonResult r = FromJsonOverwrite(builtIn, tree); !r) {
        error = "the built-in document: " + r.error;
        return false;
    }
    if (JsonResult r = ReadJsonOverwrite(document, RefOf(tree)); !r) {
        error = r.error;
        return false;
    }
    return true;
}

/// Every leaf of the tree by dotted path, as compact JSON.
struct Flatten final : FieldVisitor {
    /// In declaration order; both trees have the same shape.
    std::vector<std::pair<std::string, std::string>> values;
    // The path of the record being visited; Record extends it for the nested fields and puts it
    // back afterwards.
    std::string path;
    // Values are compared and shown as JSON text, so strings keep their quotes. A float is widened
    // to double first: 0.3 appears as 0.30000001192092896, in both trees alike.
    void Put(std::string_view n, const json& v) { values.emplace_back(Join(path, n), v.dump()); }
    void Bool(std::string_view n, bool& v) override { Put(n, v); }
    void Int32(std::string_view n, int32_t& v) override { Put(n, v); }
    void Int64(std::string_view n, int64_t& v) override { Put(n, v); }
    void Float(std::string_view n, float& v) override { Put(n, v); }
    void Double(std::string_view n, double& v) override { Put(n, v); }
    void String(std::string_view n, std::string& v) override { Put(n, v); }
    // Vectors, rotations, colours, references and arrays add no entry, so a comparison does not
    // report differences in them.
    void Vec3(std::string_view, Vector3&) override {}
    void Quat(std::string_view, Quaternion&) override {}
    void Colour(std::string_view, Color&) override {}
    void Enum(std::string_view n, int32_t& v, std::span<const std::string_view>) override {
        Put(n, v);
    }
    void Reference(std::string_view, RefBase&) override {}
    void Record(std::string_view n, RecordRef r) override {
        const std::string saved = path;
        path = Join(path, n);
        r.VisitFields(*this);
        path = saved;
    }
    void Array(std::string_view, ArrayRef&) override {}
};

} // namespace

std::vector<ConfigFinding> CheckConfigDocument(std::string_view text,
                                               std::string_view builtInDocument) {
    std::vector<ConfigFinding> out;
    Located l = Locate(text, out);
    if (!l.document) return out;
    // Serves as a list of fields for the walker, which reads names and types from it and writes
    // nothing to it. The values are read into a separate tree below.
    RemoteValuesLoad shape;
    KeyWalker walker(out);
    walker.Walk(*l.document, RefOf(shape), l.prefix);
    RemoteValuesLoad tree;
    std::string error;
    if (!ReadOver(*l.document, builtInDocument, tree, error)) {
        // The walker mirrors the reader; should they ever part, the reader's
        // word is the one the game acts on.
        if (walker.TypeErrors() == 0)
            out.push_back(
                {Severity::Error, "type", l.prefix, "the game cannot read it: " + error, 0, 0});
        // Rules is skipped here because the tree does not hold the document's values; its findings
        // would describe something else.
        return out;
    }
    Rules(tree, l.prefix, out).Run();
    return out;
}

// Warnings alone give false, as does an empty list.
bool HasErrors(const std::vector<ConfigFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const ConfigFinding& f) { return f.severity == Severity::Error; });
}

std::string FormatFinding(const ConfigFinding& f) {
    std::string out = f.severity == Severity::Error ? "error " : "warning ";
    out += f.path.empty() ? "(document)" : f.path;
    if (f.line > 0) out += " line " + std::to_string(f.line) + ":" + std::to_string(f.column);
    return out + ": " + f.message;
}

std::string FindingsJson(const std::vector<ConfigFinding>& findings) {
    // The ordered variant keeps the keys as inserted, severity first; the default JSON type would
    // sort them by name.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const ConfigFinding& f : findings) {
        nlohmann::ordered_json j = {
            {"severity", f.severity == Severity::Error ? "error" : "warning"},
            {"kind", f.kind},
            {"path", f.path},
            {"message", f.message}};
        // The two keys are present only when there is a position, so a consumer must treat them as
        // optional.
        if (f.line > 0) {
            j["line"] = f.line;
            j["column"] = f.column;
        }
        out.push_back(std::move(j));
    }
    // Messages quote the input, which may be any bytes: never throw on them.
    return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ExtractedDocument ExtractDocument(std::string_view text) {
    std::vector<ConfigFinding> findings;
    Located l = Locate(text, findings);
    if (!l.document) return {{}, findings.empty() ? "unreadable" : FormatFinding(findings.front())};
    // The text is rebuilt from the parsed value: whitespace is gone, object keys are sorted, and
    // of a repeated key the last value remains. Findings that did not prevent reading, such as
    // duplicate keys, are dropped.
    return {l.document->dump(), {}};
}

// Both documents are read over the same built-in one, so effective values are compared rather than
// text. If `a` omits a flag that is built in as true and `b` sets it to true, no difference is
// reported.
bool DiffConfigDocuments(std::string_view a, std::string_view b, std::string_view builtInDocument,
                         std::vector<ConfigDifference>& out, std::string& error,
                         std::string_view nameA, std::string_view nameB) {
    Flatten flat[2];
    const std::string_view texts[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        std::vector<ConfigFinding> findings;
        Located l = Locate(texts[i], findings);
        const std::string which(i == 0 ? nameA : nameB);
        if (!l.document) {
            error =
                which + ": " + (findings.empty() ? "unreadable" : FormatFinding(findings.front()));
            return false;
        }
        RemoteValuesLoad tree;
        if (std::string why; !ReadOver(*l.document, builtInDocument, tree, why)) {
            error = which + ": the game cannot read it: " + why;
            return false;
        }
        // Flatten stores the values as text, so nothing in it refers to the tree, which ends with
        // this pass.
        tree.VisitFields(flat[i]);
    }
    // Reached only when both documents were read; on failure `out` keeps its former content and
    // `error` tells which document was at fault and why.
    out.clear();
    // Entries are paired by index, which works because both lists come from visiting the same type
    // in the same order.
    for (std::size_t i = 0; i < flat[0].values.size() && i < flat[1].values.size(); ++i) {
        const auto& [path, before] = flat[0].values[i];
        const std::string& after = flat[1].values[i].second;
        if (before != after) out.push_back({path, before, after});
    }
    return true;
}

} // namespace ka
