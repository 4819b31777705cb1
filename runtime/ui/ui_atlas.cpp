/*
 * Packs rectangles left to right on shelves, opening a new shelf below when a row runs out. Single
 * regions are never given back; only Clear frees space, and it raises the generation so that
 * holders of regions can tell.
 */
#include "runtime/ui/ui_atlas.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ka {

UiAtlas::UiAtlas(int size)
    : m_size(size),
      m_pixels(static_cast<uint8_t*>(std::calloc(static_cast<std::size_t>(size) * size, 1))) {
    if (!m_pixels && size > 0) throw std::bad_alloc();
}

bool UiAtlas::Allocate(int w, int h, AtlasRegion& out) {
    // One empty texel is kept on either side, so an atlas of 1024 takes at most 1022.
    if (w <= 0 || h <= 0 || w + 2 > m_size || h + 2 > m_size) return false;
    if (m_shelfX + w + 1 > m_size) {
        m_shelfY += m_shelfHeight + 1;
        m_shelfX = 1;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h + 1 > m_size) return false;
    out = {m_shelfX, m_shelfY, w, h};
    m_shelfX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

// The region must come from Allocate since the last Clear; bounds are not checked here.
void UiAtlas::Write(const AtlasRegion& r, const uint8_t* src, int stride) {
    for (int row = 0; row < r.height; ++row)
        std::memcpy(&m_pixels[static_cast<std::size_t>(r.y + row) * m_size + r.x],
                    src + static_cast<std::size_t>(row) * stride,
                    static_cast<std::size_t>(r.width));
    ++m_version;
}

void UiAtlas::Clear() {
    std::memset(m_pixels.get(), 0, static_cast<std::size_t>(m_size) * m_size);
    m_shelfX = m_shelfY = 1;
    m_shelfHeight = 0;
    ++m_version;
    ++m_generation;
}

} // namespace ka
