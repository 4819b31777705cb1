/*
 * Turns placed images and texts into coloured, textured quads, appended in item order. Build is
 * the entry: it hands each item to AddImage or AddText, and both end in AddQuad. Sprites and
 * glyphs share one atlas and are put there when first needed. When it is full it is cleared, which
 * ends the life of every region handed out before; the atlas generation is how Sprite and Build
 * notice this and start afresh.
 */
#include "runtime/ui/ui_draw_list.h"

#include "platform/log.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "runtime/ui/sprite_raster.h"
#include "runtime/ui/ui_font.h"
#include "runtime/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ka {
namespace {

uint8_t Byte(float v) {
    // Clamped first, as a value outside 0 to 1 would wrap in the byte; 0.5 becomes 128.
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

bool IsCjk(char32_t c) {
    // These ranges also hold punctuation such as the ideographic full stop, so callers must ask
    // NoBreakBefore and NoBreakAfter as well.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

/// Closing marks that may not begin a line, and opening ones that may not
/// end one: a full stop is never left alone on a line of its own.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"。，、．！？：；）」』】〉》”’…—～％,.!?:;)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〈《“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

} // namespace

void AddQuad(UiDrawList& out, Rect r, UiUv uv, Color c, float clipX0, float clipX1) {
    // Clipping is horizontal only. A quad left with no width is dropped, as are flat and fully
    // transparent ones.
    float x0 = std::max(r.x, clipX0), x1 = std::min(r.XMax(), clipX1);
    if (x1 <= x0 || r.height <= 0 || c.a <= 0) return;
    float du = r.width > 0 ? (uv.u1 - uv.u0) / r.width : 0;
    // Texture coordinates are cut in step with the edges, so the picture is cropped and not
    // squeezed. A quad from x = 0 to 10 with u from 0 to 1, clipped at 4, ends at u = 0.4.
    float u0 = uv.u0 + (x0 - r.x) * du, u1 = uv.u0 + (x1 - r.x) * du;
    auto base = static_cast<uint32_t>(out.vertices.size());
    uint8_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b), ca = Byte(c.a);
    // Corners go top left, top right, bottom right, bottom left. The top edge takes v0 because
    // screen y points up while atlas rows run down.
    out.vertices.push_back({x0, r.YMax(), u0, uv.v0, cr, cg, cb, ca});
    out.vertices.push_back({x1, r.YMax(), u1, uv.v0, cr, cg, cb, ca});
    out.vertices.push_back({x1, r.y, u1, uv.v1, cr, cg, cb, ca});
    out.vertices.push_back({x0, r.y, u0, uv.v1, cr, cg, cb, ca});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        out.indices.push_back(base + i);
}

UiResources::UiResources() = default;
UiResources::~UiResources() = default;

UiFont* UiResources::Font() {
    if (!m_font && !m_fontTried) {
        // Set before loading, so a failed load is logged once and later calls just return null.
        m_fontTried = true;
        std::string error;
        m_font = UiFont::Load(&error);
        if (!m_font) Log::Error("ui", error);
    }
    return m_font.get();
}

UiUv UiResources::Uv(const AtlasRegion& r) const {
    float s = static_cast<float>(m_atlas.Size());
    return {static_cast<float>(r.x) / s, static_cast<float>(r.y) / s,
            static_cast<float>(r.x + r.width) / s, static_cast<float>(r.y + r.height) / s};
}

const UiResources::SpriteRegion& UiResources::Sprite(int shape) {
    // Regions from before a Clear point at texels that may now hold something else, so the whole
    // table is dropped. The empty test covers the first call.
    if (m_spriteGeneration != m_atlas.Generation() || m_sprites.empty()) {
        m_sprites.assign(EnumNames<SpriteShape>::kNames.size(), SpriteRegion{});
        m_spriteGeneration = m_atlas.Generation();
    }
    SpriteRegion& s = m_sprites.at(static_cast<std::size_t>(shape));
    if (!s.ready) {
        SpriteMask mask = RasteriseSprite(static_cast<SpriteShape>(shape));
        if (!m_atlas.Allocate(mask.width, mask.height, s.region)) {
            // Full of glyphs: start again; sprites come back on demand.
            m_atlas.Clear();
            m_sprites.assign(m_sprites.size(), SpriteRegion{});
            m_spriteGeneration = m_atlas.Generation();
            m_atlas.Allocate(mask.width, mask.height, s.region);
        }
        m_atlas.Write(s.region, mask.coverage.data(), mask.width);
        s.border = mask.border;
        s.ready = true;
    }
    return s;
}

void UiResources::Build(const std::vector<UiDrawItem>& items, UiDrawList& out) {
    // The caller's list may already hold quads; a second attempt cuts back to these sizes and
    // keeps them.
    const std::size_t vertices = out.vertices.size(), indices = out.indices.size();
    // A full atlas is cleared midway, which leaves the quads before it
    // pointing at texels that are gone: build once more on the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = m_atlas.Generation();
        out.vertices.resize(vertices);
        out.indices.resize(indices);
        for (const UiDrawItem& item : items) {
            if (auto* img = ComponentAs<UIImage>(item.graphic))
                AddImage(*img, item.place, out);
            else if (auto* txt = ComponentAs<Text>(item.graphic))
                AddText(*txt, item.place, out);
        }
        // An unchanged generation means no clear happened during this pass, so every texture
        // coordinate written is still good.
        if (m_atlas.Generation() == generation) return;
    }
}

void UiResources::AddImage(const UIImage& image, const UiPlacement& place, UiDrawList& out) {
    Rect r = place.Screen();
    Color c = image.DrawColor();
    // Bounds far beyond any screen stand for no clipping.
    float clip0 = -1e30f, clip1 = 1e30f;
    if (image.type == ImageType::Filled) {
        float fill = Mathf::Clamp01(image.fillAmount);
        // For a rectangle from x = 100 to 300 filled to 0.25, filling from the left shows 100 to
        // 150, and from the other side 250 to 300.
        if (image.fillOrigin == FillOrigin::Left)
            clip1 = r.x + r.width * fill;
        else
            clip0 = r.XMax() - r.width * fill;
    }
    const SpriteRegion& s = Sprite(static_cast<int>(image.sprite));
    UiUv uv = Uv(s.region);
    if (image.sprite == SpriteShape::Rectangle) {
        // Sample the middle of the solid block, away from its empty border.
        float cu = (uv.u0 + uv.u1) * 0.5f, cv = (uv.v0 + uv.v1) * 0.5f;
        AddQuad(out, r, {cu, cv, cu, cv}, c, clip0, clip1);
        return;
    }
    if (image.sprite == SpriteShape::RoundedRectangle) {
        float radius = image.cornerRadius * std::fabs(place.PixelsPerUnitX());
        // Capped at half of each side so that opposite corners can't overlap. A 100 by 20
        // rectangle with radius 16 gets k = 10; its middle row then has no height, and AddQuad
        // drops it.
        float k = std::max(0.0f, std::min({radius, r.width * 0.5f, r.height * 0.5f}));
        float s0 = static_cast<float>(m_atlas.Size());
        float bu = static_cast<float>(s.border) / s0;
        float xs[4] = {r.x, r.x + k, r.XMax() - k, r.XMax()};
        float ys[4] = {r.YMax(), r.YMax() - k, r.y + k, r.y}; // top to bottom
        float us[4] = {uv.u0, uv.u0 + bu, uv.u1 - bu, uv.u1};
        float vs[4] = {uv.v0, uv.v0 + bu, uv.v1 - bu, uv.v1};
        // Corners keep the size k both ways while the edges and the middle stretch. The fill's
        // clip bounds go to all nine pieces, so a partial fill cuts cleanly across them.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                AddQuad(out, {xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]},
                        {us[col], vs[row], us[col + 1], vs[row + 1]}, c, clip0, clip1);
        return;
    }
    if (image.preserveAspect) {
        // The largest centred square that fits: a 200 by 100 rectangle gives a 100 by 100 one, 50
        // in from the left.
        float side = std::min(r.width, r.height);
        Vector2 mid = r.Center();
        r = {mid.x - side * 0.5f, mid.y - side * 0.5f, side, side};
    }
    AddQuad(out, r, uv, c, clip0, clip1);
}

std::vector<UiResources::GlyphQuad> UiResources::LayoutText(const Text& text) {
    const RectTransform* rt = text.GetRectTransform();
    if (!rt) return {};
    return LayoutText(text, UiLayout::Place(*rt));
}

std::vector<UiResources::GlyphQuad> UiResources::LayoutText(const Text& text,
                                                            const UiPlacement& place) {
    std::vector<GlyphQuad> quads;
    UiFont* font = Font();
    if (!font || text.text.empty()) return quads;
    Rect r = place.Screen();
    float ppu = std::fabs(place.PixelsPerUnitY());
    // Glyphs are rasterised at their final pixel size: font size 14 at 1.5 pixels per unit gives
    // 21.
    int px =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * ppu)), 1, 512);
    std::u32string chars = DecodeUtf8(text.text);

    // Glyphs are fetched once up front; a full atlas is cleared and the
    // glyphs fetched again.
    std::vector<const UiGlyph*> glyphs(chars.size(), nullptr);
    // Clearing also removes the glyphs fetched earlier in the same pass, so the second try starts
    // from the first character. If that fails too, the text yields no quads. Line feeds are never
    // fetched and stay null.
    auto fetch = [&]() {
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool full = false;
            for (std::size_t i = 0; i < chars.size() && !full; ++i)
                if (chars[i] != U'\n') full = !(glyphs[i] = font->Glyph(chars[i], px, m_atlas));
            if (!full) return true;
            m_atlas.Clear();
            std::fill(glyphs.begin(), glyphs.end(), nullptr);
        }
        return false;
    };
    if (!fetch()) return quads;
    if (text.bestFit) {
        // Capped at px, so a minimum above the font size can't enlarge the text.
        const int minPx = std::clamp(
            static_cast<int>(std::lround(static_cast<float>(text.minFontSize) * ppu)), 1, px);
        // Advances grow about linearly with the size: one scaled guess, then
        // a pixel at a time for the rounding.
        for (int step = 0; step < 8 && px > minPx; ++step) {
            // Best fit measures whole lines, split only at line feeds, since wrapping is off in
            // this mode.
            float widest = 0, width = 0;
            int lineCount = 1;
            for (std::size_t i = 0; i < chars.size(); ++i) {
                if (chars[i] == U'\n') {
                    widest = std::max(widest, width);
                    width = 0;
                    ++lineCount;
                    continue;
                }
                width += glyphs[i] ? glyphs[i]->advance : 0;
                if (i + 1 < chars.size() && chars[i + 1] != U'\n')
                    width += font->Kerning(chars[i], chars[i + 1], px);
            }
            widest = std::max(widest, width);
            const float tall =
                font->Ascent(px) - font->Descent(px) +
                font->LineHeight(px) * text.lineSpacing * static_cast<float>(lineCount - 1);
            // The tighter of the two ratios decides. A text 200 wide in a box 150 wide gives 0.75,
            // so 40 pixels become 30 at the first step.
            const float fit = std::min(r.width / std::max(widest, 1.0f), r.height / tall);
            if (fit >= 1) break;
            const int smaller = static_cast<int>(std::floor(static_cast<float>(px) * fit));
            // After the first guess each step shrinks by at least one pixel unless the minimum
            // stops it, so rounding can't stall the loop.
            px = std::max(minPx, step == 0 ? smaller : std::min(smaller, px - 1));
            // Glyphs belong to one pixel size, so they are fetched again before the next
            // measurement.
            if (!fetch()) return quads;
        }
    }

    // Break into lines: at "\n", and with wrap before a word (or CJK
    // character) that would cross the right edge.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    // The advance includes the kerning towards the next character, except across a line feed;
    // measuring and placing both use it, so they agree.
    auto advanceOf = [&](std::size_t i) {
        float a = glyphs[i] ? glyphs[i]->advance : 0;
        if (i + 1 < chars.size() && chars[i + 1] != U'\n')
            a += font->Kerning(chars[i], chars[i + 1], px);
        return a;
    };
    std::size_t begin = 0;
    float width = 0;
    std::size_t lastBreak = std::string::npos; // where the line may end and the next begin
    float widthAtBreak = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (c == U'\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastBreak = std::string::npos;
            continue;
        }
        float a = advanceOf(i);
        // Runs before the overflow test, so a line can break right before the very character that
        // doesn't fit.
        if (IsCjk(c) && i > begin && !NoBreakBefore(c) && !NoBreakAfter(chars[i - 1])) {
            lastBreak = i; // CJK text may break before most characters
            widthAtBreak = width;
        }
        // Requiring i > begin leaves at least one character on each wrapped line, even in a box
        // narrower than a glyph.
        if (text.wrap && !text.bestFit && width + a > r.width && i > begin) {
            if (lastBreak != std::string::npos && lastBreak > begin) {
                // With characters 10 wide and a box of 45, "aa bb" overflows at the last b. The
                // line ends at the space with width 20, and the next begins at the first b.
                lines.push_back({begin, lastBreak, widthAtBreak});
                begin = lastBreak;
                // Spaces at the break are skipped so the new line starts flush; what was already
                // read past the break is then measured again.
                while (begin < i && chars[begin] == U' ')
                    ++begin;
                width = 0;
                for (std::size_t k = begin; k < i; ++k)
                    width += advanceOf(k);
            } else {
                // With no place to break, the word is split before this character.
                lines.push_back({begin, i, width});
                begin = i;
                width = 0;
            }
            lastBreak = std::string::npos;
        }
        // Noted before the space's own width is added, so a line that ends here is aligned without
        // it.
        if (c == U' ' && i > begin) {
            lastBreak = i;
            widthAtBreak = width;
        }
        width += a;
    }
    // Always adds a last line, even an empty one, so the line count less one below can't wrap
    // round.
    lines.push_back({begin, chars.size(), width});

    float lineAdvance = font->LineHeight(px) * text.lineSpacing;
    float ascent = font->Ascent(px), descent = font->Descent(px);
    float blockHeight = ascent - descent + lineAdvance * static_cast<float>(lines.size() - 1);
    int a = static_cast<int>(text.alignment);
    // The alignment counts through a grid of three by three: 5 gives column 2 and row 1, right and
    // middle.
    int column = a % 3, row = a / 3; // row 0 upper, 1 middle, 2 lower
    // For the middle row, a block 40 high in a box from 0 to 100 has its top at 70 and its foot at
    // 30.
    float top = row == 0   ? r.YMax()
                : row == 1 ? r.y + (r.height + blockHeight) * 0.5f
                           : r.y + blockHeight;
    // Baselines and line starts are rounded to whole pixels, so glyph texels match screen pixels
    // and stay sharp.
    float baseline = std::round(top - ascent);
    float s = static_cast<float>(m_atlas.Size());
    for (const Line& line : lines) {
        float x = column == 0   ? r.x
                  : column == 1 ? r.x + (r.width - line.width) * 0.5f
                                : r.XMax() - line.width;
        x = std::round(x);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const UiGlyph* g = glyphs[i];
            if (!g) continue;
            // A glyph without texels draws nothing but still moves x on.
            if (g->region.width > 0) {
                // The glyph's top is measured up from the baseline; taking off its height gives
                // the lower edge, which is where a Rect starts.
                Rect q{x + static_cast<float>(g->left),
                       baseline + static_cast<float>(g->top - g->region.height),
                       static_cast<float>(g->region.width), static_cast<float>(g->region.height)};
                UiUv uv{static_cast<float>(g->region.x) / s, static_cast<float>(g->region.y) / s,
                        static_cast<float>(g->region.x + g->region.width) / s,
                        static_cast<float>(g->region.y + g->region.height) / s};
                quads.push_back({q, uv});
            }
            x += advanceOf(i);
        }
        baseline -= std::round(lineAdvance);
    }
    return quads;
}

void UiResources::AddText(const Text& text, const UiPlacement& place, UiDrawList& out) {
    std::vector<GlyphQuad> quads = LayoutText(text, place);
    if (quads.empty()) return;
    Color c = text.DrawColor();
    // Bold is the glyphs drawn again a little to the right, about a 24th
    // of the em; the outline goes round both copies.
    const float ppu = std::fabs(place.PixelsPerUnitX());
    // Font size 48 at scale 1 shifts by 2 pixels; small text still shifts by a whole pixel, so
    // bold always shows.
    const float boldShift =
        text.bold ? std::max(1.0f, std::round(static_cast<float>(text.fontSize) * ppu / 24)) : 0;
    auto draw = [&](float dx, float dy, Color colour) {
        for (float b : {0.0f, boldShift}) {
            for (const GlyphQuad& q : quads)
                AddQuad(out, {q.rect.x + dx + b, q.rect.y + dy, q.rect.width, q.rect.height}, q.uv,
                        colour);
            // Without bold both offsets are 0, and a second pass would darken soft edges and
            // translucent text.
            if (boldShift == 0) break;
        }
    };
    if (text.outlineWidth > 0) {
        float w = text.outlineWidth * ppu;
        Color oc = text.outlineColor;
        // The outline fades along with the text's own alpha.
        oc.a *= c.a;
        // Eight offset copies under the glyphs read as an outline at UI sizes.
        for (int k = 0; k < 8; ++k) {
            float ang = static_cast<float>(k) * kPi / 4;
            // Whole-pixel offsets keep the copies sharp: with w = 2 the diagonal ones move by 1
            // each way.
            draw(std::round(std::cos(ang) * w), std::round(std::sin(ang) * w), oc);
        }
    }
    // Drawn last so that the letters lie on top of their outline.
    draw(0, 0, c);
}

} // namespace ka
