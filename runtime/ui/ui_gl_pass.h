#pragma once
// Draws a UI draw list with OpenGL: one texture (the coverage atlas), one
// call per frame.

#include "runtime/render/gl_api.h"
#include "runtime/render/shader_program.h"
#include "runtime/ui/ui_draw_list.h"

#include <cstdint>

namespace ka {

/// GL objects of the UI pass, made on first draw. Needs the GL context
/// current whenever it draws or is destroyed.
class UiGlPass {
public:
    UiGlPass() = default;
    ~UiGlPass();
    UiGlPass(const UiGlPass&) = delete;
    UiGlPass& operator=(const UiGlPass&) = delete;

    /// Draws `list` over a target of `width` x `height` pixels, refreshing
    /// the texture from `atlas` when it changed.
    void Draw(const UiDrawList& list, const UiAtlas& atlas, int width, int height);

private:
    bool Init();
    bool m_ready = false;
    bool m_failed = false;
    ShaderProgram m_program;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0, m_texture = 0;
    GLint m_screenUniform = -1;
    uint64_t m_atlasVersion = 0;
};

} // namespace ka
