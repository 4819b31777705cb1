/*
 * Loads a TrueType face from disk and rasterises its characters into the UI atlas, along with the
 * metrics that text layout needs. LoadFirst walks candidate paths, and LoadFile returns a font
 * only once stb_truetype has accepted its bytes, so the metric methods can rely on m_info being
 * set. After loading, Glyph alone changes the font: it fills a cache keyed by character and pixel
 * size, which holds only while the atlas keeps its generation. DecodeUtf8 needs no font and yields
 * the code points that the glyph methods take.
 */
#include "runtime/ui/ui_font.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace ka {

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// complete type to delete it.
UiFont::~UiFont() = default;

std::vector<std::string> UiFont::SearchPaths() {
    std::vector<std::string> paths;
    // An empty KA_UI_FONT counts as unset.
    if (const char* env = std::getenv("KA_UI_FONT"); env && *env) paths.emplace_back(env);
    paths.emplace_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    return paths;
}

std::unique_ptr<UiFont> UiFont::LoadFirst(const std::vector<std::string>& paths,
                                          std::string* error) {
    std::string tried;
    for (const std::string& p : paths) {
        std::string why;
        if (auto f = LoadFile(p, &why)) return f;
        tried += (tried.empty() ? "" : "; ") + why;
    }
    if (error)
        *error = "no UI font (" + tried +
                 "); install the Debian package fonts-wqy-microhei or set KA_UI_FONT";
    return nullptr;
}

std::unique_ptr<UiFont> UiFont::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open";
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<UiFont> f(new UiFont());
    // stbtt_fontinfo keeps a pointer into these bytes instead of a copy, so m_data must not change
    // or move for as long as the font lives.
    f->m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A collection (.ttc) holds several faces; a plain font answers 0 for face 0.
    int offset = stbtt_GetFontOffsetForIndex(f->m_data.data(), 0);
    f->m_info = std::make_unique<stbtt_fontinfo>();
    if (offset < 0 || !stbtt_InitFont(f->m_info.get(), f->m_data.data(), offset)) {
        if (error) *error = path + ": not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(f->m_info.get(), &f->m_ascent, &f->m_descent, &f->m_lineGap);
    return f;
}

// The em square is mapped to `pixels`, not the ascent-to-descent height: with 2048 units per em,
// 32 pixels give a factor of 1/64.
float UiFont::Scale(int pixels) const {
    return stbtt_ScaleForMappingEmToPixels(m_info.get(), static_cast<float>(pixels));
}

float UiFont::Ascent(int pixels) const {
    return static_cast<float>(m_ascent) * Scale(pixels);
}
float UiFont::Descent(int pixels) const {
    return static_cast<float>(m_descent) * Scale(pixels);
}
float UiFont::LineHeight(int pixels) const {
    // The descent is negative, so subtracting it adds its depth: 1900 - (-500) + 0 makes 2400 font
    // units.
    return static_cast<float>(m_ascent - m_descent + m_lineGap) * Scale(pixels);
}
float UiFont::Kerning(char32_t a, char32_t b, int pixels) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(m_info.get(), static_cast<int>(a),
                                                            static_cast<int>(b))) *
           Scale(pixels);
}
bool UiFont::HasGlyph(char32_t c) const {
    return stbtt_FindGlyphIndex(m_info.get(), static_cast<int>(c)) != 0;
}

const UiGlyph* UiFont::Glyph(char32_t c, int pixels, UiAtlas& atlas) {
    // Cached regions belong to one atlas generation. When it changes they all go, and pointers
    // returned earlier dangle.
    if (atlas.Generation() != m_atlasGeneration) {
        m_glyphs.clear();
        m_atlasGeneration = atlas.Generation();
    }
    auto key = std::make_pair(c, pixels);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;

    int cp = static_cast<int>(c);
    // A missing character borrows the shape of U+FFFD but is cached under its own key. If the font
    // lacks that too, its glyph 0 is used.
    if (!HasGlyph(c) && HasGlyph(U'\uFFFD')) cp = 0xFFFD;
    float scale = Scale(pixels);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(m_info.get(), cp, &advance, &lsb);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(m_info.get(), cp, scale, scale, &x0, &y0, &x1, &y1);
    UiGlyph g;
    g.advance = static_cast<float>(advance) * scale;
    g.left = x0;
    // A box from y0 = -12 to y1 = 3 gives top = 12, with three rows below the baseline.
    g.top = -y0; // stb's y grows downwards
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        // Nothing is cached before this point, so a caller that clears the atlas can ask for the
        // same glyph again.
        if (!atlas.Allocate(w, h, g.region)) return nullptr;
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
        stbtt_MakeCodepointBitmap(m_info.get(), bitmap.data(), w, h, w, scale, scale, cp);
        atlas.Write(g.region, bitmap.data(), w);
    }
    // Map nodes stay put, so the pointer survives later insertions until the cache is cleared.
    return &m_glyphs.emplace(key, g).first->second;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or an impossible lead.
        int len = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 0;
        // Keeps the payload bits of the lead byte; the loop appends six bits per continuation
        // byte. E4 BD A0 goes 0x4, 0x13D, 0x4F60.
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length: C0 80 decodes to 0, below kMin[2] = 0x80, and is rejected.
        if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skipping one byte, not `len`, keeps valid text after a broken sequence: E4 BD 41
            // gives two U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

} // namespace ka
