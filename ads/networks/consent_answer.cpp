/*
 * Folds single purpose consents into the two answers of ConsentAnswer, reading the MAX SDK afresh
 * on each call.
 */
#include "ads/networks/consent_answer.h"

#include "platform/max.h"
#include "platform/services.h"

#include <initializer_list>

namespace ka {
namespace {

bool AllGranted(const MaxSdk& max, std::initializer_list<int> purposes) {
    for (int p : purposes)
        if (max.GetPurposeConsent(p) != MaxPurposeConsent::Granted) return false;
    return true;
}

} // namespace

ConsentAnswer ConsentAnswer::Read() {
    ConsentAnswer answer;
    const MaxSdk* max = Service<MaxSdk>();
    if (!max) return answer;
    answer.adPersonalization = AllGranted(*max, {1, 3, 4});
    // Purpose 1 is in both lists, so refusing it alone makes both answers false.
    answer.adUserData = AllGranted(*max, {1, 7});
    return answer;
}

} // namespace ka
