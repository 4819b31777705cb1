/*
 * Runs each event through its checks in a fixed order and stops at the first that fails, so a
 * verdict carries one breach even when several rules are broken. The design and progression judges
 * share SegmentBreach for their strings, and the business judge passes its figures to
 * JudgeRevenue. Verdict then turns an optional breach into a drop or an accept. A breach pairs a
 * short rule key with a sentence for the reader.
 */
#include "services/journal/gameanalytics_rules.h"

#include "platform/json.h"
#include "services/journal/revenue_rules.h"

#include <algorithm>

namespace ka {
namespace {

constexpr std::size_t kMaxSegmentLength = 64;
constexpr std::size_t kMaxSegments = 5;

// Tests ASCII ranges by hand, so the answer does not depend on the locale and the bytes of a UTF-8
// accented letter fail. ':' is not in the set, so a progression string containing one is refused.
bool SegmentCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view(" -_.()!?").find(c) != std::string_view::npos;
}

/// What is wrong with one segment of an event id or one progression
/// string; `rule` names the kind ("event_id_segment", "progression").
std::optional<RuleBreach> SegmentBreach(std::string_view segment, std::string_view rule,
                                        std::string_view what) {
    // The length is in bytes and is tested first: 70 characters with a '#' among them report only
    // the "_length" rule. The empty test has to be here, because all_of is true for an empty
    // range.
    if (segment.empty() || segment.size() > kMaxSegmentLength)
        return RuleBreach{std::string(rule) + "_length", std::string(what) + " " +
                                                             JsonQuoted(segment) +
                                                             " is not 1 to 64 characters long"};
    if (!std::all_of(segment.begin(), segment.end(), SegmentCharacter))
        return RuleBreach{std::string(rule) + "_characters",
                          std::string(what) + " " + JsonQuoted(segment) +
                              " has characters other than letters, digits, spaces and - _ . ( ) "
                              "! ?"};
    return std::nullopt;
}

ReportVerdict Verdict(std::optional<RuleBreach> breach) {
    return breach ? ReportVerdict::Drop(std::move(*breach)) : ReportVerdict::Accept();
}

} // namespace

ReportVerdict JudgeDesignEvent(std::string_view eventId) {
    // One more than the colons: "a:b:c" has two, so three segments. An empty id counts as one
    // segment and is refused in the loop as an empty one.
    const std::size_t segments =
        static_cast<std::size_t>(std::count(eventId.begin(), eventId.end(), ':')) + 1;
    if (segments > kMaxSegments)
        return Verdict(RuleBreach{"event_id_segments", "event id " + JsonQuoted(eventId) + " has " +
                                                           std::to_string(segments) +
                                                           " segments; at most 5"});
    std::size_t at = 0;
    for (;;) {
        // With no colon left, find returns npos and min brings it back to the size, so the last
        // segment ends with the text.
        const std::size_t end = std::min(eventId.find(':', at), eventId.size());
        if (auto breach =
                SegmentBreach(eventId.substr(at, end - at), "event_id_segment", "segment"))
            return Verdict(std::move(breach));
        // For "a:b" the ends are 1 and then 3, the size, which accepts. For "a:" the first end is
        // 1 of 2, so the loop goes round again and refuses the empty segment after the colon.
        if (end == eventId.size()) return ReportVerdict::Accept();
        at = end + 1;
    }
}

ReportVerdict JudgeProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                    std::optional<std::string_view> progression02) {
    if (status != GAProgressionStatus::Start && status != GAProgressionStatus::Complete &&
        status != GAProgressionStatus::Fail)
        return Verdict(
            RuleBreach{"progression_status", "the status is not Start, Complete or Fail"});
    if (auto breach = SegmentBreach(progression01, "progression", "progression"))
        return Verdict(std::move(breach));
    // SegmentBreach would refuse an empty string for its length, so an empty second string must be
    // skipped here to count as absent.
    if (progression02 && !progression02->empty())
        return Verdict(SegmentBreach(*progression02, "progression", "progression"));
    return ReportVerdict::Accept();
}

ReportVerdict JudgeAdEvent(GAAdAction action, GAAdType adType, std::string_view adSdkName) {
    // The default catches an integer cast to the enum as well as an enumerator not listed, so a
    // new action is dropped until it has a case here.
    switch (action) {
    case GAAdAction::Clicked:
    case GAAdAction::Show:
    case GAAdAction::FailedShow:
    case GAAdAction::RewardReceived:
    case GAAdAction::Request:
    case GAAdAction::Loaded:
        break;
    default:
        return Verdict(RuleBreach{"ad_action", "the ad action is not one GameAnalytics knows"});
    }
    switch (adType) {
    case GAAdType::Video:
    case GAAdType::RewardedVideo:
    case GAAdType::Playable:
    case GAAdType::Interstitial:
    case GAAdType::OfferWall:
    case GAAdType::Banner:
    case GAAdType::AppOpen:
        break;
    default:
        return Verdict(RuleBreach{"ad_type", "the ad type is not one GameAnalytics knows"});
    }
    // all_of alone would let an empty name through. "AdMob" fails on its capitals.
    if (adSdkName.empty() || !std::all_of(adSdkName.begin(), adSdkName.end(),
                                          [](char c) { return c >= 'a' && c <= 'z'; }))
        return Verdict(RuleBreach{"ad_sdk_name", "ad SDK name " + JsonQuoted(adSdkName) +
                                                     " is not in GameAnalytics' form (lowercase "
                                                     "letters only, as \"admob\")"});
    return ReportVerdict::Accept();
}

// The amount is judged as given, without scaling.
ReportVerdict JudgeBusinessEvent(std::string_view currency, int amount) {
    return Verdict(JudgeRevenue(static_cast<double>(amount), currency));
}

} // namespace ka
