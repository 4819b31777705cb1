#pragma once
// The triangles of the screen-space UI for one frame, built on the CPU from
// the canvases: what the GL pass uploads and draws in one call.

#include "platform/rect_transform.h"
#include "runtime/ui/ui_atlas.h"
#include "runtime/ui/ui_layout.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ka {

class Graphic;
class Text;
class UIImage;
class UiFont;
struct SpriteMask;

/// A vertex in screen pixels (origin bottom left) with atlas coordinates
/// (0..1, rows from the top) and a colour.
struct UiVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

/// A graphic to draw, with where its rectangle is this frame.
struct UiDrawItem {
    Graphic* graphic;
    UiPlacement place;
};

/// Texture coordinates of a quad: (u0, v0) at its top left, (u1, v1) at its
/// bottom right.
struct UiUv {
    float u0, v0, u1, v1;
};

/// The atlas, the font and the sprite regions, with the builders that turn
/// widgets into triangles. Main thread only.
class UiResources {
public:
    UiResources();
    ~UiResources();

    UiAtlas& Atlas() { return m_atlas; }
    /// The font, loaded on first use; nullptr (with one error logged) when
    /// no font file is found.
    UiFont* Font();

    /// Appends the graphics, in order (later ones over earlier ones).
    void Build(const std::vector<UiDrawItem>& items, UiDrawList& out);
    void AddImage(const UIImage& image, const UiPlacement& place, UiDrawList& out);
    void AddText(const Text& text, const UiPlacement& place, UiDrawList& out);

    /// A laid-out glyph: its quad in pixels and atlas coordinates.
    struct GlyphQuad {
        Rect rect;
        UiUv uv;
    };
    /// Lays out `text` in its rectangle; empty when there is no font.
    std::vector<GlyphQuad> LayoutText(const Text& text, const UiPlacement& place);
    std::vector<GlyphQuad> LayoutText(const Text& text);

private:
    struct SpriteRegion {
        AtlasRegion region;
        int border = 0;
        bool ready = false;
    };
    const SpriteRegion& Sprite(int shape);
    UiUv Uv(const AtlasRegion& r) const;

    UiAtlas m_atlas;
    std::unique_ptr<UiFont> m_font;
    bool m_fontTried = false;
    uint64_t m_spriteGeneration = 0;
    std::vector<SpriteRegion> m_sprites;
};

/// Appends a quad, cut to [clipX0, clipX1] with the texture coordinates cut
/// along with it.
void AddQuad(UiDrawList& out, Rect r, UiUv uv, Color c, float clipX0 = -1e30f,
             float clipX1 = 1e30f);

} // namespace ka
