/*
 * Turns a UiDrawList into one indexed draw call. The first Draw that has indices builds the shader
 * and creates the vertex array, the two buffers and the texture; later ones upload the vertices
 * and indices again, but the atlas only when its version has moved. A failed Init is remembered in
 * m_failed, so the shader is tried and its error logged once, and later draws return at once.
 */
#include "runtime/ui/ui_gl_pass.h"

#include "platform/log.h"

#include <cstddef>

namespace ka {
namespace {

// Pixels become clip coordinates: with a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
// Both spaces have their origin at the bottom left, so y needs no flip.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas has a single channel, read as .r, which scales only the alpha. The rgb is not
// premultiplied, and Draw leaves the blend state as it finds it.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour.rgb, vColour.a * texture(uAtlas, vUv).r);
}
)";

} // namespace

UiGlPass::~UiGlPass() {
    // Init's one failure comes before any of these names is generated, so without m_ready there is
    // nothing to delete.
    if (!m_ready) return;
    gl.DeleteTextures(1, &m_texture);
    gl.DeleteBuffers(1, &m_vbo);
    gl.DeleteBuffers(1, &m_ibo);
    gl.DeleteVertexArrays(1, &m_vao);
}

bool UiGlPass::Init() {
    std::string error;
    if (!m_program.Build(kVertex, kFragment, {"aPos", "aUv", "aColour"}, &error)) {
        Log::Error("ui", "UI shader: " + error);
        return false;
    }
    m_screenUniform = m_program.Uniform("uScreen");
    gl.GenVertexArrays(1, &m_vao);
    gl.GenBuffers(1, &m_vbo);
    gl.GenBuffers(1, &m_ibo);
    gl.BindVertexArray(m_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // The vertex array records this binding, so Draw gets the index buffer back by binding m_vao
    // alone.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    gl.EnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    gl.BindVertexArray(0);

    gl.GenTextures(1, &m_texture);
    gl.BindTexture(GL_TEXTURE_2D, m_texture);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiGlPass::Draw(const UiDrawList& list, const UiAtlas& atlas, int width, int height) {
    if (list.indices.empty() || m_failed) return;
    if (!m_ready) {
        m_ready = Init();
        m_failed = !m_ready;
        if (!m_ready) return;
    }
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_texture);
    if (m_atlasVersion != atlas.Version()) {
        // Rows are one byte per texel: not a multiple of 4 in general.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The whole image is specified anew, so a change of atlas size needs no separate handling.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size(), atlas.Size(), 0, GL_RED,
                      GL_UNSIGNED_BYTE, atlas.Pixels());
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        m_atlasVersion = atlas.Version();
    }
    // With culling off, a quad shows whichever way its corners wind, mirrored ones included.
    gl.Disable(GL_CULL_FACE);
    m_program.Use();
    gl.Uniform2f(m_screenUniform, static_cast<float>(width), static_cast<float>(height));
    gl.Uniform1i(m_program.Uniform("uAtlas"), 0);
    gl.BindVertexArray(m_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                  list.vertices.data(), GL_STREAM_DRAW);
    // This fills m_ibo through the vertex array's binding, so m_vao must already be bound here.
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                  list.indices.data(), GL_STREAM_DRAW);
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices.size()), GL_UNSIGNED_INT,
                    nullptr);
    gl.BindVertexArray(0);
}

} // namespace ka
