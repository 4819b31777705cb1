/*
 * Keeps one constant table of phone screens that the full listing, the lookup by name and the
 * joined list of names all read, and separately turns typed window sizes into numbers.
 */
#include "app/phone_shapes.h"
#include "platform/number_text.h"

#include <array>
#include <charconv>

namespace ka {
namespace {

// Sizes keep each phone's aspect at a desktop's scale (about 960 tall);
// insets are the phone's safe-area insets at the same scale.
constexpr std::array<PhoneShape, 6> kShapes{{
    {"ipad", "a tablet, 4:3", 720, 960, {}},
    {"classic", "a 16:9 phone with no notch (iPhone 8, Galaxy S7)", 540, 960, {}},
    {"galaxy-s9", "18.5:9 with a status bar", 467, 960, {24, 0, 0, 0}},
    {"iphone-14", "19.5:9 with a notch and a home bar", 443, 960, {52, 37, 0, 0}},
    {"pixel-7", "20:9 with a camera hole", 432, 960, {38, 0, 0, 0}},
    {"xperia-1", "21:9 with a status bar", 411, 960, {26, 0, 0, 0}},
}};

} // namespace

std::span<const PhoneShape> PhoneShapes() {
    // The table has static storage, so the span stays valid for the whole run.
    return kShapes;
}

std::optional<PhoneShape> FindPhoneShape(std::string_view name) {
    // The match is exact and case-sensitive: "iPhone-14" finds nothing.
    for (const PhoneShape& s : kShapes)
        if (s.name == name) return s;
    return std::nullopt;
}

std::string PhoneShapeNames() {
    std::string names;
    for (const PhoneShape& s : kShapes) {
        if (!names.empty()) names += ", ";
        names += s.name;
    }
    return names;
}

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view part, int& out) {
        const auto [end, ec] = FromChars(part.data(), part.data() + part.size(), out);
        // The number must fill its whole part: "540x960x2" splits at the first x, and parsing
        // "960x2" stops before its end, so it is refused.
        return ec == std::errc() && end == part.data() + part.size() && out >= 100 && out <= 4000;
    };
    // Parsed into locals so that a bad half, as in "540x50", leaves the caller's width and height
    // untouched.
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

} // namespace ka
