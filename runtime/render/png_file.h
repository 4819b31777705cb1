#pragma once
// Reading and writing PNG images (screenshots, textures).

#include <cstdint>
#include <string>
#include <vector>

namespace ka {

/// 8-bit RGBA pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// The pixel at (x, y) counted from the bottom left, as screen points are.
    const uint8_t* PixelFromBottom(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
    }
};

/// Writes `image` as a PNG; false (with the reason logged) on failure.
bool WritePng(const std::string& path, const Image& image);
/// Reads any image file stb_image knows; an empty image when it cannot.
Image ReadImage(const std::string& path);

} // namespace ka
