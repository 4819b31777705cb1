/*
 * Checks currency before amount and stops at the first breach, so a report wrong in both names
 * only the currency.
 */
#include "services/journal/revenue_rules.h"

#include "platform/json.h"
#include "services/journal/journal_text.h"

#include <cmath>

namespace ka {

std::optional<RuleBreach> JudgeRevenue(double amount, std::string_view currency) {
    // Only the form is checked: "ABC" passes, "usd" and "" do not.
    bool code = currency.size() == 3;
    for (char c : currency)
        code = code && c >= 'A' && c <= 'Z';
    if (!code)
        return RuleBreach{"currency_iso4217",
                          "currency " + JsonQuoted(currency) +
                              " is not an ISO 4217 code (three capital letters)"};
    // NaN < 0 is false, so isfinite must catch it.
    if (!std::isfinite(amount) || amount < 0)
        return RuleBreach{"amount_finite_non_negative",
                          "amount " + DoubleText(amount) + " is not a finite amount of 0 or more"};
    return std::nullopt;
}

} // namespace ka
