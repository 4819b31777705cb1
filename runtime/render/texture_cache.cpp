/*
 * Turns image files into mipmapped GL textures and remembers each under the path it was asked for.
 * Get looks in the map first, then resolves the path, reads the file and uploads it. A file that
 * yields no pixels is mapped to the shared white texture, so one id can stand under several paths.
 */
#include "runtime/render/texture_cache.h"

#include "platform/log.h"
#include "runtime/assets_directory.h"
#include "runtime/render/png_file.h"

#include <filesystem>
#include <vector>

namespace ka {
namespace {

std::string Resolve(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error_code, a failing lookup counts as not found instead of throwing.
    std::error_code ec;
    if (fs::path(path).is_absolute() || fs::exists(path, ec)) return path;
    return (AssetsDirectory() / path).string();
}

} // namespace

TextureCache::~TextureCache() {
    // Failed paths share the white texture, so it is skipped here and deleted once below.
    for (const auto& [path, id] : m_textures)
        if (id != m_white) gl.DeleteTextures(1, &id);
    if (m_white) gl.DeleteTextures(1, &m_white);
}

GLuint TextureCache::Upload(int width, int height, const unsigned char* rgbaTopFirst) {
    // GL's first row is v = 0, the bottom of the picture.
    std::vector<unsigned char> flipped(static_cast<std::size_t>(width) * height * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // With height 4, output row 0 comes from source row 3, and row 3 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgbaTopFirst + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  flipped.data());
    gl.GenerateMipmap(GL_TEXTURE_2D);
    // Repeat, so a scrolled offset wraps round.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

GLuint TextureCache::White() {
    if (!m_white) {
        const unsigned char px[4] = {255, 255, 255, 255};
        m_white = Upload(1, 1, px);
    }
    return m_white;
}

GLuint TextureCache::Get(const std::string& path) {
    if (auto it = m_textures.find(path); it != m_textures.end()) return it->second;
    const Image img = ReadImage(Resolve(path));
    GLuint id = 0;
    if (img.width > 0) {
        id = Upload(img.width, img.height, img.rgba.data());
    } else {
        Log::Warning("render", "cannot read texture \"" + path + "\"; drawing it white");
        id = White();
    }
    // Failures are stored too, so the file is not tried again for this path.
    m_textures.emplace(path, id);
    return id;
}

} // namespace ka
