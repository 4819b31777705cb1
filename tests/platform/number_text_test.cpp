// The C-library number text the web build uses where its standard library
// has no floating-point to_chars/from_chars, held to the standard library's
// own answers on the desktop.

#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ka {
namespace {

template <class T> std::string StdText(T v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T> std::string CText(T v) {
    char buf[64];
    const auto r = c_float_text::ToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class T> std::vector<T> Values() {
    using L = std::numeric_limits<T>;
    return {T(0),         -T(0),      T(1),     T(-1.5),     T(0.1),    T(1) / T(3),
            T(100000),    T(123456),  T(1e20),  T(1e-7),     T(0.0001), T(2.5e-5),
            T(299792458), T(-0.3),    L::max(), L::lowest(), L::min(),  L::denorm_min(),
            L::epsilon(), T(9.87e15), T(4.35),  T(0.020)};
}

// Every value comes back exactly from its text, in no more significant
// digits than the standard library's shortest form needs, and the standard
// reader agrees with what it says.
template <class T> void ExpectShortestRoundTrip() {
    for (const T v : Values<T>()) {
        const std::string ours = CText(v);
        T back{};
        const auto r = std::from_chars(ours.data(), ours.data() + ours.size(), back);
        EXPECT_EQ(r.ec, std::errc()) << ours;
        EXPECT_EQ(r.ptr, ours.data() + ours.size()) << ours;
        EXPECT_EQ(back, v) << ours;
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << ours;
        const auto digits = [](const std::string& s) {
            int n = 0;
            for (char c : s) {
                if (c == 'e' || c == 'E') break;
                n += c >= '1' && c <= '9' ? 1 : 0;
            }
            return n;
        };
        EXPECT_LE(digits(ours), digits(StdText(v))) << ours << " vs " << StdText(v);
    }
}

TEST(NumberTextTest, CFormsRoundTripInTheShortestDigits) {
    ExpectShortestRoundTrip<double>();
    ExpectShortestRoundTrip<float>();
}

TEST(NumberTextTest, CReaderTakesWhatTheStandardReaderTakes) {
    // Text, then what std::from_chars makes of it.
    const std::vector<std::string> texts = {
        "1.5", "-2", "0", "1e3",  "1E-3", ".5", "5.", "1.5abc", "inf",   "-inf",   "nan",  "+1",
        " 1",  "",   "-", "0x10", "-0x1", "e5", "1e", "1e+",    "1e400", "-1e400", "12,5", "abc"};
    for (const std::string& t : texts) {
        double want = 42, got = 42;
        const auto w = std::from_chars(t.data(), t.data() + t.size(), want);
        const auto g = c_float_text::FromChars(t.data(), t.data() + t.size(), got);
        EXPECT_EQ(g.ec, w.ec) << '"' << t << '"';
        EXPECT_EQ(g.ptr - t.data(), w.ptr - t.data()) << '"' << t << '"';
        if (w.ec == std::errc()) {
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << t;
            else
                EXPECT_EQ(got, want) << t;
        }
    }
}

TEST(NumberTextTest, CWriterSaysWhenTheBufferIsShort) {
    char buf[4];
    const auto r = c_float_text::ToChars(buf, buf + sizeof buf, 1.0 / 3.0);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

} // namespace
} // namespace ka
