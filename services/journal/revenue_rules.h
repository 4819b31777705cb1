#pragma once
// The rules every revenue report meets at the attribution and analytics
// services: the currency is an ISO 4217 code (three capital letters) and
// the amount is finite and not negative. Pure: no state, any thread.

#include "services/journal/report_verdict.h"

#include <optional>
#include <string_view>

namespace ka {

/// The first rule `amount` in `currency` breaks, if any.
std::optional<RuleBreach> JudgeRevenue(double amount, std::string_view currency);

} // namespace ka
