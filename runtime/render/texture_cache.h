#pragma once
// GL textures of image files, loaded once per path.

#include "runtime/render/gl_api.h"

#include <map>
#include <string>

namespace ka {

/// Loads material textures on first use. A file that cannot be read logs
/// one warning and draws as plain white. Needs the GL context current.
class TextureCache {
public:
    ~TextureCache();
    /// The texture for `path` (relative paths are looked up under assets/).
    GLuint Get(const std::string& path);
    /// A 1x1 white texture, for materials without one.
    GLuint White();

private:
    GLuint Upload(int width, int height, const unsigned char* rgbaTopFirst);
    std::map<std::string, GLuint> m_textures;
    GLuint m_white = 0;
};

} // namespace ka
