#pragma once
// Firebase Analytics' documented rules for a logged event, and what the
// client does with an event that breaks them:
// - the event name (1 to 40 letters, digits and underscores, starting with
//   a letter, none of the reserved prefixes "firebase_", "google_", "ga_"
//   and none of the automatically collected names): when invalid the event
//   is ignored and a "firebase_error" event (code 2) is logged instead;
// - each parameter name (the same form and prefixes): an invalid one is
//   removed and the event carries "firebase_error" 3;
// - a text value longer than 100 characters: the parameter is removed
//   (code 4);
// - more than 25 parameters: the ones past the 25th are removed (code 5).
// An event carries one error code, that of the first rule it broke, with
// "firebase_error_value" naming the event or parameter at fault.
// Pure: no state, any thread.

#include "platform/firebase.h"
#include "services/journal/report_verdict.h"

#include <span>
#include <string_view>
#include <vector>

namespace ka {

/// The verdict on one event and the event the client logs for it.
struct FirebaseJudgement {
    ReportVerdict verdict;
    std::string name;
    std::vector<FirebaseParameter> parameters;
};

FirebaseJudgement JudgeFirebaseEvent(std::string_view name,
                                     std::span<const FirebaseParameter> parameters);

} // namespace ka
