/*
 * Draws the UI's shapes from formulas: SpriteContains tests one point against a shape, and
 * RasteriseSprite turns the share of a texel's sample points that lie inside into its coverage.
 * Most shapes combine a few box, circle, stroke and polygon tests. The plain rectangle is filled
 * directly and the rounded one is tested in texels, so neither goes through SpriteContains when
 * rasterised.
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
    // Where p projects onto the line, 0 at a and 1 at b. The clamp gives strokes round ends. The
    // points must differ, or this divides by zero.
    float t = ((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby);
    t = std::clamp(t, 0.0f, 1.0f);
    return Len(p.x - (a.x + abx * t), p.y - (a.y + aby * t));
}

// Counts the edges that a ray from the point towards +x crosses; an odd count means inside. The y
// test takes in only one end of an edge, so a vertex shared by two edges isn't counted twice, and
// it drops level edges, which would divide by zero below.
template <std::size_t N> bool InPolygon(float x, float y, const std::array<P, N>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        const P& a = poly[i];
        const P& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
    // The nearest point of the box shrunk by r; only in the corners does it differ from (x, y) on
    // both axes. r must not exceed half of either side, or the clamp bounds cross.
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return InBox(x, y, x0, y0, x1, y1) && Len(x - cx, y - cy) <= r;
}

std::array<P, 10> StarPoints() {
    std::array<P, 10> pts{};
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, tips on the even ones. The top tip
        // lands at 0.98 - 0.08 = 0.90 and the two lowest at about -0.87.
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
        float a = std::atan2(y, x) + kPi;
        // The turn is split into eight sectors and this is the position within one. The middle
        // half of a sector is a tooth: 22.5 degrees above +x gives 4.5, so 0.5, a tooth; +x itself
        // falls in a gap.
        float tooth = std::fmod(a * 8 / (2 * kPi), 1.0f);
        float outer = (tooth > 0.25f && tooth < 0.75f) ? 0.95f : 0.72f;
        return r <= outer;
    }
    case SpriteShape::Check:
        return SegmentDistance({x, y}, {-0.65f, 0.0f}, {-0.2f, -0.5f}) <= 0.17f ||
               SegmentDistance({x, y}, {-0.2f, -0.5f}, {0.7f, 0.55f}) <= 0.17f;
    case SpriteShape::Cross:
        return SegmentDistance({x, y}, {-0.65f, -0.65f}, {0.65f, 0.65f}) <= 0.17f ||
               SegmentDistance({x, y}, {-0.65f, 0.65f}, {0.65f, -0.65f}) <= 0.17f;
    case SpriteShape::Lock: {
        bool body = InRoundedBox(x, y, -0.65f, -0.9f, 0.65f, 0.15f, 0.12f);
        bool keyhole = InCircle(x, y, 0, -0.3f, 0.13f) || InBox(x, y, -0.05f, -0.65f, 0.05f, -0.3f);
        // The shackle is the upper half of a ring centred on the body's top edge, so both its ends
        // meet the body.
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
    case SpriteShape::Fist: {
        // Four curled fingers over the palm, the thumb folded across them,
        // with thin gaps so the parts read at icon sizes.
        bool hand = InRoundedBox(x, y, -0.7f, -0.8f, 0.7f, 0.75f, 0.22f);
        // The remainder is near 0 just right of x = -0.35, 0 and 0.35, which makes three gaps
        // between four fingers. The x limits keep the hand's left edge from being cut as well.
        bool fingerGap =
            y > -0.05f && std::fabs(std::fmod(x + 0.7f, 0.35f)) < 0.025f && x > -0.6f && x < 0.6f;
        float thumb = SegmentDistance({x, y}, {-0.72f, -0.2f}, {0.25f, -0.2f});
        bool thumbGap = thumb > 0.2f && thumb < 0.26f && y > -0.55f;
        // The thumb is added last, so the finger gaps don't cut through it.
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
        // The angle from +x without its sign, so the two arcs open equally above and below the
        // axis.
        float a = std::fabs(std::atan2(y, x - 0.1f));
        bool wave = a < 0.8f && ((r >= 0.4f && r <= 0.55f) || (r >= 0.72f && r <= 0.87f));
        return InPolygon(x, y, body) || wave;
    }
    case SpriteShape::Phone: {
        bool outline = InRoundedBox(x, y, -0.45f, -0.9f, 0.45f, 0.9f, 0.15f) &&
                       !InBox(x, y, -0.33f, -0.62f, 0.33f, 0.7f);
        // Using |x| draws each bar on both sides of the phone.
        bool waves = (std::fabs(std::fabs(x) - 0.68f) <= 0.06f && std::fabs(y) <= 0.4f) ||
                     (std::fabs(std::fabs(x) - 0.88f) <= 0.06f && std::fabs(y) <= 0.25f);
        return outline || waves;
    }
    }
    return false;
}

SpriteMask RasteriseSprite(SpriteShape shape) {
    SpriteMask m;
    if (shape == SpriteShape::Rectangle) {
        m.width = m.height = 4;
        m.coverage.assign(16, 255);
        return m;
    }
    const bool rounded = shape == SpriteShape::RoundedRectangle;
    // A rounded rectangle is two quarter circles each way with a sliver of
    // straight edge between them, stretched by nine-slicing.
    m.width = m.height = rounded ? 2 * kCornerTexels + 2 : kIconSize;
    m.border = rounded ? kCornerTexels : 0;
    m.coverage.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    constexpr int kSub = 4;
    for (int py = 0; py < m.height; ++py) {
        for (int px = 0; px < m.width; ++px) {
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the centres of a 4x4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the texel.
                    float fx = (static_cast<float>(px) + (sx + 0.5f) / kSub);
                    float fy = (static_cast<float>(py) + (sy + 0.5f) / kSub);
                    if (rounded) {
                        // Distance to the nearest corner centre, in texels.
                        float r = static_cast<float>(kCornerTexels);
                        // The mask is 66 texels wide, so this clamps to 32..34. Between those the
                        // x distance is 0, which leaves the straight edges fully covered.
                        float cx = std::clamp(fx, r, static_cast<float>(m.width) - r);
                        float cy = std::clamp(fy, r, static_cast<float>(m.height) - r);
                        inside += Len(fx - cx, fy - cy) <= r ? 1 : 0;
                    } else {
                        float x = fx / static_cast<float>(m.width) * 2 - 1;
                        // Row 0 is the top of the mask, where the shape's y is 1.
                        float y = 1 - fy / static_cast<float>(m.height) * 2;
                        inside += SpriteContains(shape, x, y) ? 1 : 0;
                    }
                }
            }
            // 8 of 16 samples give 127, and all 16 give 255.
            m.coverage[static_cast<std::size_t>(py) * m.width + px] =
                static_cast<uint8_t>(inside * 255 / (kSub * kSub));
        }
    }
    return m;
}

} // namespace ka
