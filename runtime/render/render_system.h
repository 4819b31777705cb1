#pragma once
// The render moment of the frame: the 3D scene seen by the main camera,
// then overlay passes (screen-space UI, full-screen adverts), into the window.

#include "platform/engine.h"
#include "runtime/render/gl_api.h"
#include "runtime/render/mat4.h"
#include "runtime/render/png_file.h"
#include "runtime/render/shader_program.h"
#include "runtime/render/texture_cache.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ka {

class Light;
class MeshRenderer;
class ParticleSystem;

class Camera;
class Window;

/// Draws every active, enabled MeshRenderer and ParticleSystem through
/// Camera::Main() with the scene's Light, then runs the overlay passes in
/// the order they were added, then shows the frame. The frame is drawn into
/// an offscreen target of the window's pixel size and copied to the window,
/// so a capture reads exactly what was shown. Main thread only; the window's
/// GL context must stay current.
class RenderSystem final : public EngineSystem {
public:
    /// Loads GL and builds the shaders and meshes; nullptr with `error` set
    /// when the context cannot do it.
    static std::unique_ptr<RenderSystem> Create(Window& window, std::string* error);
    ~RenderSystem() override;

    void Render() override;

    /// Drawn after the 3D scene, with depth testing off and alpha blending
    /// on, into the frame's target (bound, viewport set). Width and height
    /// are the frame's size in pixels.
    using OverlayPass = std::function<void(int width, int height)>;
    int AddOverlayPass(OverlayPass pass);
    void RemoveOverlayPass(int id);

    /// When off, frames are not drawn at all (stepping to a screenshot time).
    void SetDrawing(bool on) { m_drawing = on; }
    /// Writes the next frame drawn to a PNG file at `path`.
    void CaptureNextFrame(std::string path) { m_capturePath = std::move(path); }
    /// Whether the last capture was written.
    bool LastCaptureWritten() const { return m_captureWritten; }
    /// The pixels of the last frame drawn.
    Image ReadFrame() const;

private:
    explicit RenderSystem(Window& window) : m_window(window) {}
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    bool Init(std::string* error);
    void EnsureTarget(int width, int height);
    void DrawScene(int width, int height);
    void DrawParticles(const Camera& camera, const Mat4& viewProjection);

    Window& m_window;
    ShaderProgram m_litProgram;
    ShaderProgram m_particleProgram;
    TextureCache m_textures;
    std::vector<Mesh> m_meshes; // by PrimitiveMesh
    GLuint m_particleVao = 0, m_particleVbo = 0;
    std::vector<float> m_particleVertices;
    // What this frame draws, kept between frames.
    std::vector<Light*> m_lights;
    std::vector<MeshRenderer*> m_renderers;
    std::vector<ParticleSystem*> m_particleSystems;
    std::vector<std::pair<float, const MeshRenderer*>> m_translucent; // view depth, renderer
    GLuint m_fbo = 0, m_colour = 0, m_depth = 0;
    int m_targetW = 0, m_targetH = 0;
    struct Overlay {
        int id;
        OverlayPass pass;
    };
    std::vector<Overlay> m_overlays;
    int m_nextOverlayId = 1;
    bool m_drawing = true;
    std::string m_capturePath;
    bool m_captureWritten = false;
};

} // namespace ka
