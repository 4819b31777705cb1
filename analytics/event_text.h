#pragma once
// Numbers as they appear in analytics event names and parameter texts:
// written the same on every machine and in every locale.

#include <string>
#include <string_view>

namespace ka {

/// Plain decimal: 7 gives "7", -3 gives "-3".
std::string EventNumber(int value);
/// The shortest text that reads back as the same 32-bit float, with no
/// decimal point for a whole number: 25 gives "25", 0.1f gives "0.1".
std::string EventNumber(float value);
/// `text` as a JSON string literal, quotes included; a quote, a backslash
/// or a control character is escaped, everything else is kept as it is.
std::string JsonString(std::string_view text);

} // namespace ka
