#pragma once
// What every event of the catalogue is made of: the numbers as the texts
// carry them, the score GameAnalytics takes, and one report to each
// service. A service that is missing or not ready loses its report while
// the others still send theirs. Main thread only.

#include "analytics/event_text.h"
#include "analytics/firebase_handler.h"
#include "platform/gameanalytics.h"
#include "platform/services.h"

#include <cmath>
#include <limits>
#include <string>

namespace ka::event_reports {

using S = std::string;

inline S Num(int value) {
    return EventNumber(value);
}
inline S Num(float value) {
    return EventNumber(value);
}

/// The score GameAnalytics takes: truncated toward zero. Out-of-range
/// scores are held at the ends of the int range (and NaN gives 0) rather
/// than left to an undefined conversion.
inline int Score(float score) {
    if (std::isnan(score)) return 0;
    if (score >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (score <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(score);
}

inline GameAnalyticsSdk* GA() {
    return Service<GameAnalyticsSdk>();
}

inline void Design(const S& name) {
    if (GameAnalyticsSdk* ga = GA()) ga->NewDesignEvent(name);
}
inline void Progression(GAProgressionStatus status, const S& name) {
    if (GameAnalyticsSdk* ga = GA()) ga->NewProgressionEvent(status, name);
}
inline void Progression(GAProgressionStatus status, const S& name, int score) {
    if (GameAnalyticsSdk* ga = GA()) ga->NewProgressionEvent(status, name, score);
}
inline void Progression(GAProgressionStatus status, const S& name, const S& second) {
    if (GameAnalyticsSdk* ga = GA()) ga->NewProgressionEvent(status, name, second);
}

/// A named event to Firebase alone.
inline void ReportToFirebase(const S& name) {
    if (FirebaseHandler::Instance) FirebaseHandler::Instance->Log_MyFireBase_Event(name);
}

inline constexpr GAProgressionStatus kStart = GAProgressionStatus::Start;
inline constexpr GAProgressionStatus kComplete = GAProgressionStatus::Complete;
inline constexpr GAProgressionStatus kFail = GAProgressionStatus::Fail;

} // namespace ka::event_reports
