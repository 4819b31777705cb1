/*
 * Draws shapes by asking, point by point, whether each one covers a place, and averages 16 such
 * answers into every texel of an 8-bit mask. RasteriseSprite maps samples into the [-1, 1] square
 * and passes them to SpriteContains, which joins and subtracts simple box, circle, stroke and
 * polygon tests. Plain and rounded rectangles take their own path in RasteriseSprite and never
 * reach SpriteContains from there. The only state kept between calls is the constant point tables,
 * built on first use.
 */
#include "runtime/ui/sprite_raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ka {
namespace {

constexpr int kIconSize = 128;
constexpr int kCornerTexels = 32;

struct P {
    float x, y;
};

float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}

bool InBox(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

bool InCircle(float x, float y, float cx, float cy, float r) {
    return Len(x - cx, y - cy) <= r;
}

// Distance from p to the segment ab, for strokes.
float SegmentDistance(P p, P a, P b) {
    float abx = b.x - a.x, aby = b.y - a.y;
    // How far along ab the foot of the perpendicular lies, 0 at a and 1 at b. The two ends must
    // differ, or this divides by zero.
    float t = ((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby);
    // Past either end the distance is taken to the end point itself, which gives strokes round
    // caps.
    t = std::clamp(t, 0.0f, 1.0f);
    return Len(p.x - (a.x + abx * t), p.y - (a.y + aby * t));
}

template <std::size_t N> bool InPolygon(float x, float y, const std::array<P, N>& poly) {
    bool inside = false;
    // Even-odd rule: each edge crossed to the right of the point flips the answer. j trails i by
    // one and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        const P& a = poly[i];
        const P& b = poly[j];
        // An edge counts only when its ends lie on different sides of y. That skips horizontal
        // edges, which would divide by zero, and counts a corner shared by a rising pair of edges
        // once.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
    // The nearest point of the box shrunk by r; r may be at most half of either side, or the clamp
    // bounds cross. For the lock's body, (0.64, 0.14) clamps to (0.53, 0.03), about 0.156 away and
    // beyond r = 0.12, so that corner is cut.
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return InBox(x, y, x0, y0, x1, y1) && Len(x - cx, y - cy) <= r;
}

std::array<P, 10> StarPoints() {
    std::array<P, 10> pts{};
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps 36 degrees, even points being tips and odd ones notches.
        // After the nudge the top tip is at y = 0.90 and the lowest tips are near -0.87.
        float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        float r = (i % 2 == 0) ? 0.98f : 0.42f;
        // Nudged down so the star sits centred in its box.
        pts[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a) - 0.08f};
    }
    return pts;
}

} // namespace

bool SpriteContains(SpriteShape shape, float x, float y) {
    switch (shape) {
    case SpriteShape::Rectangle:
    case SpriteShape::RoundedRectangle:
        return InRoundedBox(x, y, -1, -1, 1, 1, 1);
    case SpriteShape::Circle:
        return InCircle(x, y, 0, 0, 0.97f);
    case SpriteShape::Star: {
        static const std::array<P, 10> star = StarPoints();
        return InPolygon(x, y, star);
    }
    case SpriteShape::Gear: {
        float r = Len(x, y);
        if (r < 0.3f) return false;
        // Shifted from [-pi, pi] to [0, 2 pi], so the fraction taken below is never negative.
        float a = std::atan2(y, x) + kPi;
        // Position within one of eight equal sectors, the middle half of which is a tooth. At 22.5
        // degrees the product is 4.5, so the fraction 0.5 falls on a tooth; straight right gives a
        // gap.
        float tooth = std::fmod(a * 8 / (2 * kPi), 1.0f);
        float outer = (tooth > 0.25f && tooth < 0.75f) ? 0.95f : 0.72f;
        return r <= outer;
    }
    case SpriteShape::Check:
        // 0.17 is half the stroke's width. Both strokes share the point (-0.2, -0.5), and their
        // round caps fill the joint.
        return SegmentDistance({x, y}, {-0.65f, 0.0f}, {-0.2f, -0.5f}) <= 0.17f ||
               SegmentDistance({x, y}, {-0.2f, -0.5f}, {0.7f, 0.55f}) <= 0.17f;
    case SpriteShape::Cross:
        return SegmentDistance({x, y}, {-0.65f, -0.65f}, {0.65f, 0.65f}) <= 0.17f ||
               SegmentDistance({x, y}, {-0.65f, 0.65f}, {0.65f, -0.65f}) <= 0.17f;
    case SpriteShape::Lock: {
        bool body = InRoundedBox(x, y, -0.65f, -0.9f, 0.65f, 0.15f, 0.12f);
        bool keyhole = InCircle(x, y, 0, -0.3f, 0.13f) || InBox(x, y, -0.05f, -0.65f, 0.05f, -0.3f);
        // Measured from the middle of the body's top edge, so the shackle is the upper half of a
        // ring that stands on the body.
        float r = Len(x, y - 0.15f);
        bool shackle = y >= 0.15f && r >= 0.3f && r <= 0.5f;
        return (body && !keyhole) || shackle;
    }
    case SpriteShape::Play: {
        static const std::array<P, 3> tri{{{-0.55f, -0.75f}, {0.8f, 0.0f}, {-0.55f, 0.75f}}};
        return InPolygon(x, y, tri);
    }
    case SpriteShape::ArrowLeft: {
        static const std::array<P, 3> head{{{-0.9f, 0.0f}, {-0.15f, -0.65f}, {-0.15f, 0.65f}}};
        return InPolygon(x, y, head) || InBox(x, y, -0.3f, -0.18f, 0.85f, 0.18f);
    }
    case SpriteShape::Glove: {
        // The mitt, the thumb bulging on its left, a gap, then the cuff.
        bool mitt = InCircle(x, y, 0.08f, 0.22f, 0.66f) || InCircle(x, y, -0.5f, -0.05f, 0.3f);
        bool seam = SegmentDistance({x, y}, {-0.3f, 0.05f}, {-0.2f, -0.3f}) <= 0.05f;
        bool cuff = InRoundedBox(x, y, -0.42f, -0.92f, 0.5f, -0.5f, 0.08f);
        // The mitt stops at y = -0.42 and the cuff starts at -0.5, which leaves the gap between
        // them.
        return (mitt && !seam && y > -0.42f) || cuff;
    }
    case SpriteShape::Web: {
        float r = Len(x, y);
        if (r > 0.95f) return false;
        float a = std::atan2(y, x) + kPi;
        // The added half puts each spoke at fraction 0.5, away from the wrap between 1 and 0, so
        // both of its sides can be measured.
        float spoke = std::fmod(a * 8 / (2 * kPi) + 0.5f, 1.0f);
        // The angle off the spoke times r is a length along the arc, so a spoke keeps its width
        // instead of widening outwards.
        bool onSpoke = std::fabs(spoke - 0.5f) * 2 * kPi / 8 * r <= 0.05f;
        // Rings sag between the spokes, as silk does.
        float sag = 0.06f * std::sin(std::fmod(a * 8 / (2 * kPi), 1.0f) * kPi);
        // The sag is 0 at a spoke and 0.06 midway between two, so the ring at 0.58 dips to 0.52
        // there.
        bool onRing = false;
        for (float ring : {0.3f, 0.58f, 0.86f})
            onRing |= std::fabs(r - (ring - sag)) <= 0.05f;
        return onSpoke || onRing || r <= 0.08f;
    }
    case SpriteShape::Rocket: {
        // Drawn upright in a frame turned 45 degrees: the nose points up-right.
        const float c = 0.70710678f;
        // The point (0.6, 0.6) becomes u = 0.85, v = 0, which is the nose. The parts below are all
        // given in (u, v).
        float u = (x + y) * c, v = (y - x) * c; // u along the rocket
        static const std::array<P, 5> body{
            {{-0.55f, -0.2f}, {0.45f, -0.2f}, {0.85f, 0.0f}, {0.45f, 0.2f}, {-0.55f, 0.2f}}};
        static const std::array<P, 3> finA{{{-0.6f, 0.18f}, {-0.2f, 0.18f}, {-0.75f, 0.5f}}};
        static const std::array<P, 3> finB{{{-0.6f, -0.18f}, {-0.2f, -0.18f}, {-0.75f, -0.5f}}};
        bool window = InCircle(u, v, 0.3f, 0, 0.09f);
        bool flame =
            InPolygon(u, v, std::array<P, 3>{{{-0.6f, -0.12f}, {-0.6f, 0.12f}, {-0.95f, 0}}});
        // The window is cut from the body alone; fins and flame are added afterwards.
        return (InPolygon(u, v, body) && !window) || InPolygon(u, v, finA) ||
               InPolygon(u, v, finB) || flame;
    }
    case SpriteShape::Log: {
        // A log lying across, its cut end on the right with two rings, and
        // a two-leaf sprout on top.
        bool bark = InRoundedBox(x, y, -0.9f, -0.45f, 0.55f, 0.25f, 0.1f);
        // Distance scaled by the ellipse's half axes: 1 on its edge, 0 at its centre. The groove
        // below therefore follows the same ellipse, from 0.43 to 0.67.
        float e = Len((x - 0.55f) / 0.3f, (y + 0.1f) / 0.35f);
        bool end = e <= 1;
        bool ring = std::fabs(e - 0.55f) <= 0.12f;
        bool leafA = Len((x + 0.25f) / 0.22f, (y - 0.55f) / 0.12f) <= 1;
        bool leafB = Len((x + 0.02f) / 0.2f, (y - 0.62f) / 0.11f) <= 1;
        bool stem = InBox(x, y, -0.16f, 0.25f, -0.09f, 0.6f);
        // The groove is cut from the bark as well, because the bark runs under the left half of
        // the end and would fill it in.
        return ((bark || end) && !ring) || leafA || leafB || stem;
    }
    case SpriteShape::BigFist: {
        // A smaller fist in the middle, lines bursting out round it.
        float fx = x / 0.6f, fy = y / 0.6f;
        bool hand = InRoundedBox(fx, fy, -0.7f, -0.8f, 0.7f, 0.75f, 0.22f);
        bool fingerGap = fy > -0.05f && std::fabs(std::fmod(fx + 0.7f, 0.35f)) < 0.04f &&
                         fx > -0.6f && fx < 0.6f;
        float thumb = SegmentDistance({fx, fy}, {-0.72f, -0.2f}, {0.25f, -0.2f});
        bool fist =
            (hand && !fingerGap && !(thumb > 0.2f && thumb < 0.3f && fy > -0.55f)) || thumb <= 0.2f;
        bool rays = false;
        for (int i = 0; i < 8; ++i) {
            // The rays start at 22.5 degrees and step 45, so none lies on an axis.
            float a = kPi / 8 + static_cast<float>(i) * kPi / 4;
            P from{0.66f * std::cos(a), 0.66f * std::sin(a)};
            P to{0.94f * std::cos(a), 0.94f * std::sin(a)};
            rays |= SegmentDistance({x, y}, from, to) <= 0.06f;
        }
        return fist || rays;
    }
    case SpriteShape::BowArrow: {
        // The bow's arc on the left, its string, and an arrow across both.
        float r = Len(x + 0.95f, y);
        bool arc = r >= 1.05f && r <= 1.22f && std::fabs(y) <= 0.85f && x > -0.3f;
        bool string = std::fabs(x + 0.22f) <= 0.03f && std::fabs(y) <= 0.78f;
        bool shaft = SegmentDistance({x, y}, {-0.75f, 0}, {0.62f, 0}) <= 0.05f;
        static const std::array<P, 3> head{{{0.55f, -0.2f}, {0.95f, 0}, {0.55f, 0.2f}}};
        bool fletch = SegmentDistance({x, y}, {-0.75f, 0}, {-0.92f, 0.17f}) <= 0.05f ||
                      SegmentDistance({x, y}, {-0.75f, 0}, {-0.92f, -0.17f}) <= 0.05f;
        return arc || string || shaft || InPolygon(x, y, head) || fletch;
    }
    case SpriteShape::Fist: {
        // Four curled fingers over the palm, the thumb folded across them,
        // with thin gaps so the parts read at icon sizes.
        bool hand = InRoundedBox(x, y, -0.7f, -0.8f, 0.7f, 0.75f, 0.22f);
        // The remainder is near zero just right of x = -0.35, 0 and 0.35, which makes three slits
        // and so four fingers. The limits at 0.6 drop the multiples on the hand's own edges.
        bool fingerGap =
            y > -0.05f && std::fabs(std::fmod(x + 0.7f, 0.35f)) < 0.025f && x > -0.6f && x < 0.6f;
        float thumb = SegmentDistance({x, y}, {-0.72f, -0.2f}, {0.25f, -0.2f});
        // A thin band just outside the thumb's edge, carved from the hand to set the thumb apart.
        bool thumbGap = thumb > 0.2f && thumb < 0.26f && y > -0.55f;
        return (hand && !fingerGap && !thumbGap) || thumb <= 0.2f;
    }
    case SpriteShape::Speaker: {
        static const std::array<P, 6> body{{{-0.85f, -0.3f},
                                            {-0.4f, -0.3f},
                                            {0.15f, -0.8f},
                                            {0.15f, 0.8f},
                                            {-0.4f, 0.3f},
                                            {-0.85f, 0.3f}}};
        float r = Len(x - 0.1f, y);
        // The absolute angle from straight right, so one limit of 0.8 radians cuts both waves
        // evenly above and below the axis.
        float a = std::fabs(std::atan2(y, x - 0.1f));
        bool wave = a < 0.8f && ((r >= 0.4f && r <= 0.55f) || (r >= 0.72f && r <= 0.87f));
        return InPolygon(x, y, body) || wave;
    }
    case SpriteShape::Phone: {
        bool outline = InRoundedBox(x, y, -0.45f, -0.9f, 0.45f, 0.9f, 0.15f) &&
                       !InBox(x, y, -0.33f, -0.62f, 0.33f, 0.7f);
        // Taking the absolute value of x mirrors the bars, so each test draws one on both sides of
        // the phone.
        bool waves = (std::fabs(std::fabs(x) - 0.68f) <= 0.06f && std::fabs(y) <= 0.4f) ||
                     (std::fabs(std::fabs(x) - 0.88f) <= 0.06f && std::fabs(y) <= 0.25f);
        return outline || waves;
    }
    }
    // Reached only by a value that no case handles; such a shape covers nothing.
    return false;
}

SpriteMask RasteriseSprite(SpriteShape shape) {
    SpriteMask m;
    // A solid block has no edge to smooth, so a few full texels do for any size.
    if (shape == SpriteShape::Rectangle) {
        m.width = m.height = 4;
        m.coverage.assign(16, 255);
        return m;
    }
    const bool rounded = shape == SpriteShape::RoundedRectangle;
    // A rounded rectangle is two quarter circles each way with a sliver of
    // straight edge between them, stretched by nine-slicing.
    m.width = m.height = rounded ? 2 * kCornerTexels + 2 : kIconSize;
    // With 32-texel corners the mask is 66 wide, which leaves two texels in the middle to stretch.
    m.border = rounded ? kCornerTexels : 0;
    m.coverage.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    constexpr int kSub = 4;
    for (int py = 0; py < m.height; ++py) {
        for (int px = 0; px < m.width; ++px) {
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the texel, evenly spread
                    // about its centre.
                    float fx = (static_cast<float>(px) + (sx + 0.5f) / kSub);
                    float fy = (static_cast<float>(py) + (sy + 0.5f) / kSub);
                    if (rounded) {
                        // Distance to the nearest corner centre, in texels.
                        float r = static_cast<float>(kCornerTexels);
                        // The centre is held between 32 and 34. The first sample, at (0.125,
                        // 0.125), is about 45 from (32, 32) and so outside, while samples along
                        // the straight edges stay within 32.
                        float cx = std::clamp(fx, r, static_cast<float>(m.width) - r);
                        float cy = std::clamp(fy, r, static_cast<float>(m.height) - r);
                        inside += Len(fx - cx, fy - cy) <= r ? 1 : 0;
                    } else {
                        float x = fx / static_cast<float>(m.width) * 2 - 1;
                        // Rows run from the top but shapes have y up, so y is flipped: the first
                        // row lies near +1.
                        float y = 1 - fy / static_cast<float>(m.height) * 2;
                        inside += SpriteContains(shape, x, y) ? 1 : 0;
                    }
                }
            }
            // 16 hits give 255 and 8 give 127, the division rounding down; the result always fits
            // a byte.
            m.coverage[static_cast<std::size_t>(py) * m.width + px] =
                static_cast<uint8_t>(inside * 255 / (kSub * kSub));
        }
    }
    return m;
}

} // namespace ka
