#pragma once
// Checks of command-line values that CLI11's own validators get wrong for
// us: theirs pass "nan", accept 1e18 seconds and print bounds of 309 digits.

#include <CLI/CLI.hpp>

#include <string>

namespace ka {

/// A finite number of seconds above `min` (or from it, when `minIncluded`)
/// up to `max`, stated in its refusal as a readable range.
CLI::Validator SecondsRange(double min, bool minIncluded, double max);

/// A finite number from `min` up to `max` (`what` names it: "a chance"),
/// stated in its refusal as a readable range; "nan" is refused.
CLI::Validator NumberRange(const char* what, double min, double max);

/// A whole number from `min` up to `max` (`what` names it: "a number of
/// levels"), stated in its refusal as a readable range.
CLI::Validator WholeRange(const char* what, long long min, long long max);

/// Refuses the empty string: "--data-dir ''" must not quietly mean the
/// default directory.
CLI::Validator NonEmpty();

} // namespace ka
