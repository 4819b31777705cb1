#pragma once
// The UI's font: a TrueType collection read with stb_truetype, its glyphs
// rasterised on demand into the UI atlas.

#include "runtime/ui/ui_atlas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace ka {

/// One glyph at one pixel size. Offsets are in pixels from the pen on the
/// baseline, y up; `region` is empty for blank glyphs (spaces).
struct UiGlyph {
    AtlasRegion region;
    int left = 0; ///< pen to the bitmap's left edge
    int top = 0;  ///< baseline to the bitmap's top edge
    float advance = 0;
};

/// A loaded font. Main thread only.
class UiFont {
public:
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    /// Where the UI font is looked for: $KA_UI_FONT, then the WenQuanYi
    /// Micro Hei collection of Debian's fonts-wqy-microhei.
    static std::vector<std::string> SearchPaths();
    /// Loads face 0 of the first font found; nullptr with `error` naming the
    /// paths tried and the package to install.
    static std::unique_ptr<UiFont> Load(std::string* error) {
        return LoadFirst(SearchPaths(), error);
    }
    static std::unique_ptr<UiFont> LoadFirst(const std::vector<std::string>& paths,
                                             std::string* error);
    static std::unique_ptr<UiFont> LoadFile(const std::string& path, std::string* error);

    /// Line metrics at an em size of `pixels`, in pixels.
    float Ascent(int pixels) const;
    float Descent(int pixels) const; ///< negative: below the baseline
    float LineHeight(int pixels) const;
    float Kerning(char32_t a, char32_t b, int pixels) const;
    bool HasGlyph(char32_t c) const;

    /// The glyph, rasterised into `atlas` on first use; nullptr when the
    /// atlas is full (the caller clears it and asks again).
    const UiGlyph* Glyph(char32_t c, int pixels, UiAtlas& atlas);

private:
    UiFont() = default;
    float Scale(int pixels) const;
    std::vector<unsigned char> m_data;
    std::unique_ptr<stbtt_fontinfo> m_info;
    int m_ascent = 0, m_descent = 0, m_lineGap = 0;
    uint64_t m_atlasGeneration = 0;
    std::map<std::pair<char32_t, int>, UiGlyph> m_glyphs;
};

/// Decodes UTF-8; malformed sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

} // namespace ka
