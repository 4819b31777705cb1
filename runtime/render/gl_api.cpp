/*
 * Holds the one shared function table and fills it by looking up each listed name, stopping at the
 * first that is not found.
 */
#include "runtime/render/gl_api.h"

#include <SDL.h>

namespace ka {

GlApi gl;

bool LoadGlApi(std::string* missing) {
#define KA_GL_LOAD(type, name)                                                                     \
    gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                           \
    if (!gl.name) {                                                                                \
        if (missing) *missing = "gl" #name;                                                        \
        return false;                                                                              \
    }
    // Expands to one lookup and check per row, in list order. After a failure the rows before it
    // stay loaded.
    KA_GL_FUNCTIONS(KA_GL_LOAD)
#undef KA_GL_LOAD
    return true;
}

} // namespace ka
