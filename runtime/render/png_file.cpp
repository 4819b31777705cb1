/*
 * Moves RGBA images between memory and disk through stb, reporting failure by a false result or an
 * empty image.
 */
#include "runtime/render/png_file.h"

#include "platform/log.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace ka {

bool WritePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        Log::Error("render", "no pixels to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        Log::Error("render", "cannot write " + path);
        return false;
    }
    return true;
}

Image ReadImage(const std::string& path) {
    Image img;
    int n = 0;
    // The last argument forces four channels whatever the file holds; n only receives the file's
    // own count.
    stbi_uc* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
    if (!data) return {};
    // The pixels are copied out so stb's buffer can be freed here.
    img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

} // namespace ka
