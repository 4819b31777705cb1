#include "analytics/event_text.h"

#include "platform/json.h"
#include "platform/number_text.h"

#include <charconv>
#include <cstdio>

namespace ka {

std::string JsonString(std::string_view text) {
    return JsonQuoted(text);
}

std::string EventNumber(int value) {
    return std::to_string(value);
}

std::string EventNumber(float value) {
    // to_chars picks the shortest round-trip form and ignores the locale.
    char buf[32];
    auto r = ToChars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace ka
