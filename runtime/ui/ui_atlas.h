#pragma once
// One 8-bit coverage texture that holds every sprite shape and glyph the UI
// draws, so a whole canvas is one draw call.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace ka {

/// A region of the atlas in texels, rows from the top.
struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Coverage texels (0 transparent, 255 opaque) packed in shelves. Main thread only.
class UiAtlas {
public:
    explicit UiAtlas(int size = 1024);
    int Size() const { return m_size; }
    /// Finds room for `w` x `h` texels (with a border of one empty texel);
    /// false when the atlas is full.
    bool Allocate(int w, int h, AtlasRegion& out);
    /// Copies `w` x `h` coverage rows (top first, `stride` bytes apart) into `r`.
    void Write(const AtlasRegion& r, const uint8_t* src, int stride);
    /// Empties the atlas; every region handed out before is invalid.
    void Clear();
    /// Size() x Size() texels, rows from the top.
    const uint8_t* Pixels() const { return m_pixels.get(); }
    uint8_t At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_size + x]; }
    /// Bumped on every change of the texels, so a GPU copy knows to refresh.
    uint64_t Version() const { return m_version; }
    /// Bumped by Clear, so caches of regions know to forget them.
    uint64_t Generation() const { return m_generation; }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    int m_size;
    // Zeroed by calloc: a fresh block comes from pages the system has
    // zeroed already, so only the pages glyphs are written into are ever
    // touched, and a headless run never pays for the megabyte it holds.
    std::unique_ptr<uint8_t[], Free> m_pixels;
    int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
    uint64_t m_version = 1;
    uint64_t m_generation = 0;
};

} // namespace ka
