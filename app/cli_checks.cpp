/*
 * Builds validators that CLI11 runs on an option's raw text before the value is stored. Each
 * returns an empty string to accept the text, or the message of the refusal. The range checks
 * write their bounds into a text once, when built, and use it in the refusals.
 */
#include "app/cli_checks.h"
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ka {
namespace {

// %g keeps six significant digits, so 86400 prints in full and 1234567 as 1.23457e+06. This
// affects the messages only; the checks compare the full values.
std::string Plain(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

CLI::Validator SecondsRange(double min, bool minIncluded, double max) {
    const std::string range =
        (minIncluded ? "from " : "above ") + Plain(min) + " up to " + Plain(max);
    // Captures by value, because the validator is run long after this function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto r = FromChars(text.data(), end, v);
            // The whole text must be consumed: "5s" parses as 5 but stops before the end, so it is
            // refused.
            const bool number = r.ec == std::errc() && r.ptr == end;
            // NaN compares false with both bounds, so only the isfinite test stops it. With min 0
            // not included, "0" is refused and "0.5" passes.
            if (!number || !std::isfinite(v) || v > max || v < min || (!minIncluded && v == min))
                return "expected a number of seconds " + range + ", got \"" + text + "\"";
            return {};
        },
        "SECONDS " + range, "seconds range");
}

CLI::Validator NumberRange(const char* what, double min, double max) {
    // `what` is copied into the text here, so the caller's pointer need not outlive the call.
    const std::string range = std::string(what) + " from " + Plain(min) + " up to " + Plain(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto r = FromChars(text.data(), end, v);
            const bool number = r.ec == std::errc() && r.ptr == end;
            if (!number || !std::isfinite(v) || v < min || v > max)
                return "expected " + range + ", got \"" + text + "\"";
            return {};
        },
        "NUMBER " + Plain(min) + " to " + Plain(max), "number range");
}

CLI::Validator WholeRange(const char* what, long long min, long long max) {
    const std::string range =
        std::string(what) + " from " + std::to_string(min) + " up to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long v = 0;
            const char* end = text.data() + text.size();
            auto r = FromChars(text.data(), end, v);
            // "3.5" stops at the point, short of the end, and is refused rather than cut to 3.
            if (r.ec != std::errc() || r.ptr != end || v < min || v > max)
                return "expected " + range + ", got \"" + text + "\"";
            return {};
        },
        "WHOLE " + std::to_string(min) + " to " + std::to_string(max), "whole range");
}

CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "must not be empty (leave the option out for the default)" : "";
        },
        "NOT EMPTY", "non-empty");
}

} // namespace ka
