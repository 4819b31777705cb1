#pragma once
// GameAnalytics' documented rules for the events its client validates
// before sending. A design event id is 1 to 5 segments separated by ':',
// each 1 to 64 characters from letters, digits, spaces and - _ . ( ) ! ?;
// a progression event's strings have the segment form and its status is
// Start, Fail or Complete; an ad event names its action and ad type from
// the client's lists and its SDK in the client's form (lowercase letters,
// as "admob"); a business event's currency and amount meet the revenue
// rules. The validator drops an event that breaks any of them: it is never
// sent. Pure: no state, any thread.

#include "platform/gameanalytics.h"
#include "services/journal/report_verdict.h"

#include <optional>
#include <string_view>

namespace ka {

ReportVerdict JudgeDesignEvent(std::string_view eventId);
/// `progression02` is absent when the event has one progression string;
/// an empty one counts as absent, as the client reads it.
ReportVerdict JudgeProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                    std::optional<std::string_view> progression02 = {});
ReportVerdict JudgeAdEvent(GAAdAction action, GAAdType adType, std::string_view adSdkName);
ReportVerdict JudgeBusinessEvent(std::string_view currency, int amount);

} // namespace ka
