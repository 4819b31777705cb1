/*
 * Draws one frame at a time into an offscreen target, lets overlay passes draw on top, optionally
 * saves the result as a PNG, and copies it to the window. Create builds the GL objects once
 * through Init, and nothing else works before that has succeeded. Render then sizes the target,
 * runs DrawScene, which ends with DrawParticles, then the overlays, the capture and the swap. The
 * vertex layouts, the attribute name lists and the shader inputs describe the same data and have
 * to change together. The calls also share GL state such as the depth mask and blending, so their
 * order matters.
 */
#include "runtime/render/render_system.h"

#include "platform/camera.h"
#include "platform/light.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "runtime/render/primitive_meshes.h"
#include "runtime/window/window.h"

#include <algorithm>

namespace ka {
namespace {

// The texture transform scales first and then shifts: with scale 2 and offset 0.25, a coordinate
// of 0.5 becomes 1.25. The normal leaves here at whatever length the matrix gives it, and the
// fragment shader normalizes it after interpolation.
const char* kLitVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
out vec3 vNormal;
out vec2 vUv;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale + uUvOffset;
}
)";

// Lambert diffuse over an ambient floor: the flat toy look, no specular.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

// Positions arrive already in world space, so there is no model matrix. aCorner runs from -1 to 1
// across the square, and the fragment shader uses its length as the distance from the centre: full
// alpha up to 0.7, half at 0.85, nothing from 1 on, which cuts the square to a disc.
const char* kParticleVertex = R"(#version 330 core
in vec3 aPosition;
in vec4 aColor;
in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
    vCorner = aCorner;
}
)";

// Round, soft-edged dots.
const char* kParticleFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = 1.0 - smoothstep(0.7, 1.0, d);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Light travelling down and to the right, from above-left of the play area.
const Vector3 kDefaultLightDirection = Vector3(0.45f, -0.8f, 0.4f).Normalized();
// Clears the frame when there is no main camera to supply a colour.
const Color kDefaultBackground = Color::Hex(0xcfe3f2);

// Sets both the stride in Init (9 * 4 = 36 bytes) and the vertex count in DrawParticles, so it
// must equal the number of floats appended for each corner.
constexpr int kParticleFloats = 9; // position 3, colour 4, corner 2

// Builds the matrix by probing the transform with the origin and the three axis points.
Mat4 ModelMatrix(const Transform& t) {
    // The transform's own mapping of the unit axes, so the drawn pose is
    // exactly the one physics and game code see.
    const Vector3 o = t.TransformPoint(Vector3::Zero());
    // Taking the origin away leaves pure directions that still carry rotation and scale. An
    // unrotated object at (5, 0, 0) with scale 2 maps the right axis point to (7, 0, 0), which
    // gives the column (2, 0, 0).
    return Mat4::FromBasis(t.TransformPoint(Vector3::Right()) - o,
                           t.TransformPoint(Vector3::Up()) - o,
                           t.TransformPoint(Vector3::Forward()) - o, o);
}

} // namespace

// Construction and GL setup are separate so that setup can fail with a message. On failure the
// partly built object is destroyed here, and its destructor skips the handles that are still zero.
std::unique_ptr<RenderSystem> RenderSystem::Create(Window& window, std::string* error) {
    std::unique_ptr<RenderSystem> r(new RenderSystem(window));
    if (!r->Init(error)) return nullptr;
    return r;
}

// Runs once, with the window's context current. The GL functions must be loaded first, since every
// later step calls through them.
bool RenderSystem::Init(std::string* error) {
    std::string missing;
    if (!LoadGlApi(&missing)) {
        if (error) *error = "OpenGL function " + missing + " is missing";
        return false;
    }
    std::string log;
    // The names are listed in location order, 0, 1, 2, which the attribute pointers below rely on.
    // The second program is not built if the first fails, so the log belongs to the one that
    // failed.
    if (!m_litProgram.Build(kLitVertex, kLitFragment, {"aPosition", "aNormal", "aUv"}, &log) ||
        !m_particleProgram.Build(kParticleVertex, kParticleFragment,
                                 {"aPosition", "aColor", "aCorner"}, &log)) {
        if (error) *error = "shader build failed: " + log;
        return false;
    }
    // DrawScene indexes m_meshes by the enum value, so the meshes are pushed in enum order and
    // Quad has to stay the last enumerator. A kind added after it would have no mesh here.
    for (int k = 0; k <= static_cast<int>(PrimitiveMesh::Quad); ++k) {
        const MeshData data = BuildPrimitiveMesh(static_cast<PrimitiveMesh>(k));
        Mesh m;
        gl.GenVertexArrays(1, &m.vao);
        // The vertex array must be bound before the index buffer and the attributes are set,
        // because it records both. Drawing then needs only this one bind.
        gl.BindVertexArray(m.vao);
        gl.GenBuffers(1, &m.vbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl.BufferData(GL_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                      data.vertices.data(), GL_STATIC_DRAW);
        gl.GenBuffers(1, &m.ibo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                      data.indices.data(), GL_STATIC_DRAW);
        // Eight floats make a stride of 32 bytes, with the position at 0, the normal at 12 and the
        // uv at 24.
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // Counts indices, not triangles, as DrawElements expects: two triangles make 6.
        m.count = static_cast<GLsizei>(data.indices.size());
        m_meshes.push_back(m);
    }
    // Only the layout is recorded here. The buffer stays without storage until DrawParticles fills
    // it, and the recorded pointers remain valid because they name the buffer, not its contents.
    gl.GenVertexArrays(1, &m_particleVao);
    gl.BindVertexArray(m_particleVao);
    gl.GenBuffers(1, &m_particleVbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    const auto pstride = static_cast<GLsizei>(kParticleFloats * sizeof(float));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, nullptr);
    gl.EnableVertexAttribArray(1);
    // The colour follows the three position floats, at byte 12.
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride,
                           reinterpret_cast<void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    // The corner follows position and colour, seven floats in, at byte 28.
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, pstride,
                           reinterpret_cast<void*>(7 * sizeof(float)));
    gl.BindVertexArray(0);
    return true;
}

// The context must still be current, also while the programs and textures are destroyed after this
// body. The zero checks cover an Init that stopped early and a target that was never needed
// because no frame was drawn.
RenderSystem::~RenderSystem() {
    for (const Mesh& m : m_meshes) {
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
        gl.DeleteVertexArrays(1, &m.vao);
    }
    if (m_particleVbo) gl.DeleteBuffers(1, &m_particleVbo);
    if (m_particleVao) gl.DeleteVertexArrays(1, &m_particleVao);
    if (m_fbo) gl.DeleteFramebuffers(1, &m_fbo);
    if (m_colour) gl.DeleteRenderbuffers(1, &m_colour);
    if (m_depth) gl.DeleteRenderbuffers(1, &m_depth);
}

// Ids count up from 1 and are not reused, so an old id cannot remove a later pass.
int RenderSystem::AddOverlayPass(OverlayPass pass) {
    const int id = m_nextOverlayId++;
    m_overlays.push_back({id, std::move(pass)});
    return id;
}

// An unknown or already removed id changes nothing.
void RenderSystem::RemoveOverlayPass(int id) {
    std::erase_if(m_overlays, [id](const Overlay& o) { return o.id == id; });
}

// Makes the offscreen target match the frame size. The GL names are generated once; a new size
// only replaces the storage behind them.
void RenderSystem::EnsureTarget(int width, int height) {
    if (m_fbo && width == m_targetW && height == m_targetH) return;
    if (!m_fbo) {
        gl.GenFramebuffers(1, &m_fbo);
        gl.GenRenderbuffers(1, &m_colour);
        gl.GenRenderbuffers(1, &m_depth);
    }
    // Allocating storage again discards the old pixels, which is harmless here because DrawScene
    // clears the target right afterwards.
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_colour);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render", "the offscreen frame target is incomplete");
    // Remembered for the early return above and as the image size in ReadFrame.
    m_targetW = width;
    m_targetH = height;
}

// With drawing off this returns before the capture step, so a requested capture waits for the next
// frame that is really drawn.
void RenderSystem::Render() {
    if (!m_drawing) return;
    // A window without any pixels, such as a minimized one, still gets a 1x1 target, which keeps
    // the height from being a zero divisor in the aspect ratio.
    const int w = std::max(m_window.PixelWidth(), 1);
    const int h = std::max(m_window.PixelHeight(), 1);
    EnsureTarget(w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl.Viewport(0, 0, w, h);
    DrawScene(w, h);

    // DrawScene may leave depth testing on, and without a camera it returns before it enables
    // blending, so both are set here for the overlays.
    gl.Disable(GL_DEPTH_TEST);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The size is read again on each turn, so a pass added during the loop still runs in this
    // frame. The local copy keeps the callable alive while it runs, even if it removes itself or
    // the vector reallocates.
    for (std::size_t i = 0; i < m_overlays.size(); ++i) {
        // A pass may add or remove passes; index, do not iterate.
        OverlayPass pass = m_overlays[i].pass;
        // Bound again for each pass, because the one before may have drawn into a target or
        // viewport of its own.
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        gl.Viewport(0, 0, w, h);
        pass(w, h);
    }

    // Comes after the overlays, so they are in the picture.
    if (!m_capturePath.empty()) {
        // The window shows the colours without the framebuffer's alpha (the
        // UI's see-through pills leave it below 1); the picture matches it.
        Image frame = ReadFrame();
        // Alpha is the fourth byte of each pixel: indices 3, 7, 11 and so on.
        for (std::size_t i = 3; i < frame.rgba.size(); i += 4)
            frame.rgba[i] = 255;
        m_captureWritten = WritePng(m_capturePath, frame);
        if (m_captureWritten) Log::Info("render", "screenshot written to " + m_capturePath);
        // Cleared on failure too, so one request makes one attempt and not one per frame.
        m_capturePath.clear();
    }

    // Source and destination have the same size, so the blit copies pixel for pixel. The read
    // binding is set anew because an overlay may have changed it.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    m_window.SwapBuffers();
}

// Gives an empty image before the first drawn frame. It reads the offscreen target and not the
// window, so it also works after the swap.
Image RenderSystem::ReadFrame() const {
    Image img;
    if (!m_fbo) return img;
    img.width = m_targetW;
    img.height = m_targetH;
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    std::vector<uint8_t> bottomFirst(img.rgba.size());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    // Packs the rows without padding, as the copy below assumes. An alignment of 8 would pad a row
    // of 3 pixels from 12 to 16 bytes.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    // GL delivers the bottom row first while Image starts at the top: with height 3, output row 0
    // comes from source row 2.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(bottomFirst.data() + static_cast<std::size_t>(img.height - 1 - y) * row, row,
                    img.rgba.data() + static_cast<std::size_t>(y) * row);
    return img;
}

// Clears the target, then draws opaque meshes, see-through meshes and particles, in that order, so
// that each later group is tested against the depth the opaque ones left.
void RenderSystem::DrawScene(int width, int height) {
    Camera* camera = Camera::Main();
    const Color bg = camera ? camera->backgroundColor : kDefaultBackground;
    gl.ClearColor(bg.r, bg.g, bg.b, 1.0f);
    // Clearing obeys the depth mask, so a mask left off by an overlay would keep last frame's
    // depth.
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    const Transform& ct = camera->GetTransform();
    const Mat4 viewProjection =
        Mat4::Perspective(camera->EffectiveFieldOfView(),
                          static_cast<float>(width) / static_cast<float>(height),
                          camera->nearClipPlane, camera->farClipPlane) *
        Mat4::View(ct.Right(), ct.Up(), ct.Forward(), ct.Position());

    // Without a light in the scene, a light of the default settings shines
    // from above-left.
    static const Light unlit;
    // The shader wants the direction towards the light, the opposite of the way it travels, hence
    // the minus here and below.
    Vector3 toLight = -kDefaultLightDirection;
    Color lightColour = unlit.color;
    float intensity = unlit.intensity;
    Color ambient = unlit.ambientColor;
    FindObjectsOfType(m_lights);
    // The first enabled light wins and replaces all four values; further lights add nothing.
    for (Light* l : m_lights) {
        if (!l->Enabled()) continue;
        toLight = -l->GetTransform().Forward();
        lightColour = l->color;
        intensity = l->intensity;
        ambient = l->ambientColor;
        break;
    }

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    // Surfaces may be seen from either side (quads, planes from below).
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    m_litProgram.Use();
    gl.Uniform3f(m_litProgram.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    gl.Uniform3f(m_litProgram.Uniform("uLightColor"), lightColour.r * intensity,
                 lightColour.g * intensity, lightColour.b * intensity);
    gl.Uniform3f(m_litProgram.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    // The sampler reads texture unit 0, the unit made active on the next line and bound for each
    // mesh.
    gl.Uniform1i(m_litProgram.Uniform("uTexture"), 0);
    gl.ActiveTexture(GL_TEXTURE0);
    // Looked up once per frame rather than once per mesh, since the locations do not change while
    // the program stays linked.
    const GLint uMvp = m_litProgram.Uniform("uMvp");
    const GLint uNormal = m_litProgram.Uniform("uNormalMatrix");
    const GLint uColor = m_litProgram.Uniform("uColor");
    const GLint uOffset = m_litProgram.Uniform("uUvOffset");
    const GLint uScale = m_litProgram.Uniform("uUvScale");

    // Draws one mesh with the state set above. Blending and the depth mask are left to the caller,
    // so both groups below can share it.
    auto draw = [&](const MeshRenderer& r) {
        const Material& mat = r.material;
        const Mat4 model = ModelMatrix(r.GetTransform());
        const Mat4 mvp = viewProjection * model;
        float normal[9];
        // Normals need a matrix of their own: under uneven scale the model matrix would tilt them
        // off their surface.
        NormalMatrix(model, normal);
        gl.UniformMatrix4fv(uMvp, 1, GL_FALSE, mvp.m);
        gl.UniformMatrix3fv(uNormal, 1, GL_FALSE, normal);
        gl.Uniform4f(uColor, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
        gl.Uniform2f(uOffset, mat.mainTextureOffset.x, mat.mainTextureOffset.y);
        gl.Uniform2f(uScale, mat.mainTextureScale.x, mat.mainTextureScale.y);
        // White multiplies the material colour by 1 and so leaves it as it is.
        gl.BindTexture(GL_TEXTURE_2D, mat.mainTexture.empty() ? m_textures.White()
                                                              : m_textures.Get(mat.mainTexture));
        const Mesh& m = m_meshes[static_cast<std::size_t>(r.mesh)];
        gl.BindVertexArray(m.vao);
        gl.DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    };
    // See-through surfaces go last, farthest first and without writing
    // depth, so what stands behind a pane of glass shows through it.
    m_translucent.clear();
    FindObjectsOfType(m_renderers);
    for (MeshRenderer* r : m_renderers) {
        if (!r->Enabled()) continue;
        // The material colour's alpha alone decides the group; the texture's alpha is not looked
        // at.
        if (r->material.color.a < 1.0f) {
            // Distance along the view direction, not in a straight line: seen from the origin
            // along (0, 0, 1), an object at (3, 0, 10) has depth 10.
            const float depth =
                Vector3::Dot(r->GetTransform().Position() - ct.Position(), ct.Forward());
            m_translucent.push_back({depth, r});
        } else {
            draw(*r);
        }
    }
    // Depths 3, 8, 5 are drawn as 8, 5, 3. A stable sort keeps surfaces of equal depth in the
    // order they were found, so ties are not reshuffled by the sort.
    std::stable_sort(m_translucent.begin(), m_translucent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    gl.DepthMask(GL_FALSE);
    for (const auto& [depth, r] : m_translucent)
        draw(*r);
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
    DrawParticles(*camera, viewProjection);
}

// Builds camera-facing squares for all particles on the CPU and draws them in one call. It relies
// on the depth test and blending that DrawScene has switched on.
void RenderSystem::DrawParticles(const Camera& camera, const Mat4& viewProjection) {
    const Transform& ct = camera.GetTransform();
    const Vector3 right = ct.Right(), up = ct.Up();
    m_particleVertices.clear();
    // Two triangles that share the diagonal from (-1, -1) to (1, 1).
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    FindObjectsOfType(m_particleSystems);
    for (ParticleSystem* ps : m_particleSystems) {
        if (!ps->Enabled()) continue;
        for (const Particle& p : ps->Particles()) {
            const Vector3 centre = ps->WorldPositionOf(p);
            const float half = ps->SizeOf(p) * 0.5f;
            const Color c = ps->ColorOf(p);
            for (const auto& k : corners) {
                // For a particle of size 0.5, half is 0.25, so the corner (1, -1) lies 0.25 to the
                // camera's right and 0.25 below the centre.
                const Vector3 v = centre + right * (k[0] * half) + up * (k[1] * half);
                m_particleVertices.insert(m_particleVertices.end(),
                                          {v.x, v.y, v.z, c.r, c.g, c.b, c.a, k[0], k[1]});
            }
        }
    }
    if (m_particleVertices.empty()) return;
    m_particleProgram.Use();
    gl.UniformMatrix4fv(m_particleProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                        viewProjection.m);
    gl.BindVertexArray(m_particleVao);
    // The array buffer binding is not part of the vertex array, so the upload needs it bound
    // explicitly.
    gl.BindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(m_particleVertices.size() * sizeof(float)),
                  m_particleVertices.data(), GL_STREAM_DRAW);
    // Particles are see-through: they test against the scene but hide nothing.
    gl.DepthMask(GL_FALSE);
    // One particle gives 54 floats, and 54 / 9 = 6 vertices.
    gl.DrawArrays(GL_TRIANGLES, 0,
                  static_cast<GLsizei>(m_particleVertices.size() / kParticleFloats));
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
}

} // namespace ka
