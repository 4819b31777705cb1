/*
 * Builds two CLI11 validators from lambdas; each returns an empty string to accept the text and a
 * refusal message to reject it, as CLI11 expects.
 */
#include "app/cli_checks.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ka {
namespace {

std::string Plain(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

CLI::Validator SecondsRange(double min, bool minIncluded, double max) {
    const std::string range =
        (minIncluded ? "from " : "above ") + Plain(min) + " up to " + Plain(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto r = std::from_chars(text.data(), end, v);
            // "5s" parses as 5 but stops before the s, so r.ptr falls short of end and the text is
            // refused.
            const bool number = r.ec == std::errc() && r.ptr == end;
            // NaN compares false with both bounds, so only isfinite stops it.
            if (!number || !std::isfinite(v) || v > max || v < min || (!minIncluded && v == min))
                return "expected a number of seconds " + range + ", got \"" + text + "\"";
            return {};
        },
        "SECONDS " + range, "seconds range");
}

CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "must not be empty (leave the option out for the default)" : "";
        },
        "NOT EMPTY", "non-empty");
}

} // namespace ka
