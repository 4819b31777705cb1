#pragma once
// Numbers as text, the same on every locale and every build: the shortest
// form that reads back as the same value (std::to_chars's), and a reader that
// takes exactly what std::from_chars takes. libc++ 13 (the web build's)
// lacks the floating-point forms of both; there they are made from the C
// library under the same rules (CFloatText below, built everywhere so the
// desktop's tests hold it to the standard library's answers).

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace ka {

namespace c_float_text {

inline std::to_chars_result Copy(char* first, char* last, const char* text) {
    const std::size_t n = std::strlen(text);
    if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

/// std::from_chars's grammar for the general format (an optional '-', no
/// blank, no '+', no hexadecimal) read by strtod in the "C" locale.
template <class T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    std::string text(first, last);
    const char* p = text.c_str();
    const char* body = *p == '-' ? p + 1 : p;
    if (*body == '\0' || *body == '+' || *body == '-' ||
        std::isspace(static_cast<unsigned char>(*body)))
        return {first, std::errc::invalid_argument};
    // "0x1p3" is a zero followed by other text, not a hexadecimal number.
    if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        text.resize(static_cast<std::size_t>(body - p) + 1);
        p = text.c_str();
    }
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (std::is_same_v<T, float>)
        v = std::strtof(p, &end);
    else
        v = static_cast<T>(std::strtod(p, &end));
    if (end == p) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - p);
    if (errno == ERANGE && std::isinf(v)) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

/// The fewest significant digits that read back as the same value.
template <class T> std::to_chars_result ToChars(char* first, char* last, T value) {
    static_assert(std::is_floating_point_v<T>);
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
    char buf[64];
    const int most = std::is_same_v<T, float> ? 9 : 17;
    for (int digits = 1; digits <= most; ++digits) {
        const int n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        T back{};
        if (FromChars(buf, buf + n, back).ec == std::errc() && back == value) break;
    }
    return Copy(first, last, buf);
}

} // namespace c_float_text

#if defined(__cpp_lib_to_chars)

template <class T> std::to_chars_result ToChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
template <class T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

#else

template <class T> std::to_chars_result ToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>)
        return c_float_text::ToChars(first, last, value);
    else
        return std::to_chars(first, last, value);
}
template <class T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return c_float_text::FromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
}

#endif

} // namespace ka
