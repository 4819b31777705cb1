#pragma once
// Procedural sprite shapes rasterised to coverage masks, so the UI needs no
// image files.

#include "platform/ui_image.h"

#include <cstdint>
#include <vector>

namespace ka {

/// A coverage mask, rows from the top. `border` is the width in texels of
/// the edge a nine-slice keeps unstretched (0 when the mask stretches whole).
struct SpriteMask {
    int width = 0, height = 0;
    int border = 0;
    std::vector<uint8_t> coverage;
    uint8_t At(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

/// Rasterises `shape` with 4x4 supersampling. Rounded rectangles come as a
/// nine-slice mask whose corners are `border` texels.
SpriteMask RasteriseSprite(SpriteShape shape);

/// Whether the shape's point (x, y), in [-1, 1] with y up, is inside it.
bool SpriteContains(SpriteShape shape, float x, float y);

} // namespace ka
