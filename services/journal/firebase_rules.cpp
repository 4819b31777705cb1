/*
 * Predicts what becomes of one Firebase event: kept as sent, kept with parameters removed, or
 * replaced by an error event. The event name is judged first, and a bad one ends the matter
 * without a look at the parameters. Otherwise each parameter is checked in order, bad ones are
 * left out, and the survivors are cut to the limit. Only the first breach is put in the verdict
 * and in the error parameters, though later ones still remove parameters. Nothing is shared
 * between calls.
 */
#include "services/journal/firebase_rules.h"

#include "platform/json.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ka {
namespace {

// The breach texts below spell out 40, 100 and 25, so a changed limit needs its text changed as
// well.
constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxTextValueLength = 100;
constexpr std::size_t kMaxParameters = 25;

constexpr std::array<std::string_view, 3> kReservedPrefixes = {"firebase_", "google_", "ga_"};

// The names Analytics collects by itself; an app may not log them.
constexpr std::array<std::string_view, 23> kReservedEventNames = {
    "ad_activeview",
    "ad_click",
    "ad_exposure",
    "ad_query",
    "ad_reward",
    "adunit_exposure",
    "app_background",
    "app_clear_data",
    "app_exception",
    "app_remove",
    "app_update",
    "app_upgrade",
    "error",
    "first_open",
    "first_visit",
    "in_app_purchase",
    "notification_dismiss",
    "notification_foreground",
    "notification_open",
    "notification_receive",
    "os_update",
    "session_start",
    "user_engagement",
};

/// Characters, not bytes: a UTF-8 continuation byte does not count.
std::size_t Characters(std::string_view text) {
    // The top two bits of a continuation byte are 10, so "é", stored as C3 A9, counts once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

/// The first `n` characters of `text`.
std::string FirstCharacters(std::string_view text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        // Stops at the first byte of character n + 1, so the last kept character keeps its
        // continuation bytes. For "aéb" and n = 2 the loop breaks at byte 3, on "b", and returns
        // "aé".
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == n) break;
    }
    return std::string(text.substr(0, at));
}

bool Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// What is wrong with an event (`kind` "event") or parameter name.
std::optional<RuleBreach> NameBreach(std::string_view name, std::string_view kind, bool isEvent) {
    // Joined with the endings below, this gives rules such as event_name_length and
    // parameter_name_start.
    const std::string rule = std::string(kind) + "_name_";
    const std::string what = std::string(kind) + " name " + JsonQuoted(name);
    // Must come first: an empty name would pass the character check and then have no front to look
    // at.
    if (name.empty() || Characters(name) > kMaxNameLength)
        return RuleBreach{rule + "length", what + " is not 1 to 40 characters long"};
    if (!std::all_of(name.begin(), name.end(),
                     [](char c) { return Letter(c) || (c >= '0' && c <= '9') || c == '_'; }))
        return RuleBreach{rule + "characters",
                          what + " has characters other than letters, digits and underscores"};
    // Catches names made of allowed characters that begin with a digit or underscore, such as
    // "1st_win".
    if (!Letter(name.front()))
        return RuleBreach{rule + "start", what + " does not start with a letter"};
    for (std::string_view prefix : kReservedPrefixes)
        if (name.starts_with(prefix))
            return RuleBreach{rule + "reserved_prefix",
                              what + " starts with the reserved prefix " + JsonQuoted(prefix)};
    // Only events are held to this list, so a parameter may be called "error".
    if (isEvent && std::find(kReservedEventNames.begin(), kReservedEventNames.end(), name) !=
                       kReservedEventNames.end())
        return RuleBreach{rule + "reserved", what + " is reserved for the automatic events"};
    return std::nullopt;
}

FirebaseParameter ErrorCode(int64_t code) {
    return {"firebase_error", code};
}

FirebaseParameter ErrorValue(std::string_view name) {
    // Cut to the length limit for text values, since the culprit may be a name rejected for being
    // too long.
    return {"firebase_error_value", FirstCharacters(name, kMaxTextValueLength)};
}

} // namespace

FirebaseJudgement JudgeFirebaseEvent(std::string_view name,
                                     std::span<const FirebaseParameter> parameters) {
    FirebaseJudgement out;
    if (std::optional<RuleBreach> breach = NameBreach(name, "event", true)) {
        out.verdict.outcome = ReportOutcome::Replaced;
        out.verdict.rule = std::move(breach->rule);
        out.verdict.detail = std::move(breach->detail);
        out.name = "firebase_error";
        out.parameters = {ErrorCode(2), ErrorValue(name)};
        return out;
    }
    out.name = std::string(name);
    std::optional<FirebaseParameter> error;
    const auto broke = [&](int64_t code, RuleBreach breach, std::string_view culprit) {
        // Keeps the first breach: once the verdict is a rejection, later calls change nothing.
        if (out.verdict.Rejected()) return;
        out.verdict.outcome = ReportOutcome::Changed;
        out.verdict.rule = std::move(breach.rule);
        out.verdict.detail = std::move(breach.detail);
        error = ErrorCode(code);
        // Parked here while the survivors are gathered elsewhere; it is moved behind them at the
        // end.
        if (!culprit.empty()) out.parameters.push_back(ErrorValue(culprit));
    };
    std::vector<FirebaseParameter> kept;
    for (const FirebaseParameter& p : parameters) {
        if (std::optional<RuleBreach> breach = NameBreach(p.name, "parameter", false)) {
            broke(3, std::move(*breach), p.name);
            continue;
        }
        // Values that are not text give a null pointer and skip the length check.
        if (const std::string* text = std::get_if<std::string>(&p.value);
            text && Characters(*text) > kMaxTextValueLength) {
            broke(4,
                  {"parameter_value_length", "the text of parameter " + JsonQuoted(p.name) +
                                                 " is longer than 100 characters"},
                  p.name);
            continue;
        }
        kept.push_back(p);
    }
    // Counts survivors only: 27 parameters of which 2 were dropped make 25 and break no rule.
    if (kept.size() > kMaxParameters) {
        broke(5,
              {"parameter_count",
               "the event has " + std::to_string(kept.size()) + " parameters; at most 25 are kept"},
              {});
        // Drops from the end, so the first 25 in the caller's order stay. The error parameters
        // come on top: 30 parameters with 2 bad names leave 28, are cut to 25, and end as 27 under
        // the verdict of the first bad name.
        kept.resize(kMaxParameters);
    }
    // The error parameters the client adds come after the event's own.
    std::vector<FirebaseParameter> added = std::move(out.parameters);
    out.parameters = std::move(kept);
    if (error) out.parameters.push_back(std::move(*error));
    for (FirebaseParameter& p : added)
        out.parameters.push_back(std::move(p));
    return out;
}

} // namespace ka
