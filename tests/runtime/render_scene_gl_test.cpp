#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/light.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "runtime/audio/audio_system.h"
#include "runtime/render/png_file.h"
#include "runtime/render/render_system.h"
#include "runtime/ui/ui_system.h"
#include "runtime/window/window.h"

#include "support/offscreen_render.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ka {
namespace {

// A scene lit so that faces turned to the camera show their material colour
// exactly: the light shines along the view, ambient + intensity = 1.
class RenderSceneTest : public test::OffscreenRender {
protected:
    RenderSceneTest() : OffscreenRender("ka_render_scene") {}
    Camera* camera = nullptr;

    void SetUp() override {
        OffscreenRender::SetUp();
        if (HasFatalFailure()) return;

        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        camera->backgroundColor = Color(0, 0, 1);
        Light& light = GameObject::Create("Light").AddComponent<Light>();
        light.intensity = 0.5f;
        light.ambientColor = Color(0.5f, 0.5f, 0.5f);
    }

    MeshRenderer& Shape(PrimitiveMesh mesh, Color colour, Vector3 position, Vector3 scale) {
        GameObject& go = GameObject::Create("shape");
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetLocalScale(scale);
        auto& r = go.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.material.color = colour;
        return r;
    }
    // The screenshot's pixel under a world point.
    static const uint8_t* At(const Image& img, const Camera& cam, const Vector3& world) {
        const Vector3 s = cam.WorldToScreenPoint(world);
        return img.PixelFromBottom(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

void ExpectColour(const uint8_t* px, int r, int g, int b, const char* where) {
    constexpr int kTol = 4;
    EXPECT_NEAR(px[0], r, kTol) << where;
    EXPECT_NEAR(px[1], g, kTol) << where;
    EXPECT_NEAR(px[2], b, kTol) << where;
}

TEST_F(RenderSceneTest, ScreenshotShowsColoursDepthTextureOffsetParticlesAndOverlays) {
    // Left: a red quad with a small green box in front of its centre.
    Shape(PrimitiveMesh::Quad, Color(1, 0, 0), {-1, 0, 6}, {1.6f, 1.6f, 1});
    Shape(PrimitiveMesh::Box, Color(0, 1, 0), {-1, 0, 4}, {0.3f, 0.3f, 0.3f});
    // Right: a yellow-tinted [black | white] texture scrolled by half its width.
    const std::string texture = dir + "/halves.png";
    Image halves{2, 1, {0, 0, 0, 255, 255, 255, 255, 255}};
    ASSERT_TRUE(WritePng(texture, halves));
    MeshRenderer& textured = Shape(PrimitiveMesh::Quad, Color(1, 1, 0), {1, 0, 6}, {1.6f, 1.6f, 1});
    textured.material.mainTexture = texture;
    textured.GetMaterial().SetTextureOffset("_MainTex", {0.5f, 0});
    // Below: a disabled renderer draws nothing.
    Shape(PrimitiveMesh::Box, Color(1, 0, 1), {0, -1.5f, 6}, {1, 1, 1}).SetEnabled(false);
    // Above: one still, white particle.
    GameObject& fx = GameObject::Create("fx");
    fx.GetTransform().SetPosition({0, 1.6f, 6});
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.rateOverTime = 0;
    ps.startSpeed = 0;
    ps.startLifetime = 10;
    ps.startSize = ps.endSize = 0.8f;
    ps.startColor = ps.endColor = Color::White();
    ps.Emit(1);
    // An overlay pass paints the bottom-left corner white over the scene.
    int overlayCalls = 0;
    render->AddOverlayPass([&](int w, int h) {
        ++overlayCalls;
        EXPECT_EQ(w, window->PixelWidth());
        EXPECT_EQ(h, window->PixelHeight());
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(0, 0, 8, 8);
        gl.ClearColor(1, 1, 1, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.Disable(GL_SCISSOR_TEST);
    });

    const Image img = Capture("shot.png");
    EXPECT_EQ(overlayCalls, 1);

    ExpectColour(img.PixelFromBottom(img.width - 3, img.height - 3), 0, 0, 255, "background");
    ExpectColour(At(img, *camera, {-1.5f, 0.5f, 6}), 255, 0, 0, "red quad");
    ExpectColour(At(img, *camera, {-1, 0, 4}), 0, 255, 0, "green box hides the quad behind it");
    ExpectColour(At(img, *camera, {0.6f, 0, 6}), 255, 255, 0,
                 "left quarter of the textured quad shows the white half after the offset");
    ExpectColour(At(img, *camera, {1.4f, 0, 6}), 0, 0, 0, "right quarter shows the black half");
    ExpectColour(At(img, *camera, {0, -1.5f, 6}), 0, 0, 255, "disabled renderer");
    ExpectColour(At(img, *camera, {0, 1.6f, 6}), 255, 255, 255, "particle");
    ExpectColour(img.PixelFromBottom(2, 2), 255, 255, 255, "overlay pass");
}

} // namespace
} // namespace ka

namespace ka {
namespace {

TEST_F(RenderSceneTest, SeeThroughSurfaceShowsWhatStandsBehindItWhateverTheTreeOrder) {
    // The half-transparent white pane comes first in the tree and nearer the
    // camera; the red quad behind it must still show through.
    Shape(PrimitiveMesh::Quad, Color(1, 1, 1, 0.5f), {0, 0, 4}, {2, 2, 1});
    Shape(PrimitiveMesh::Quad, Color(1, 0, 0), {0, 0, 6}, {3, 3, 1});
    const Image img = Capture("glass.png");
    ExpectColour(At(img, *camera, {0, 0, 4}), 255, 128, 128, "red through the pane");
}

} // namespace
} // namespace ka

namespace ka {
namespace {

// Another run removing the pictures, a full disk: the test that wanted the
// frame fails on its own line, and reads nothing it did not get.
TEST_F(RenderSceneTest, AFrameThatWasNotCapturedFailsTheTestWithoutCrashingIt) {
    std::filesystem::remove_all(dir);
    ::testing::TestPartResultArray failures;
    Image img;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        img = Capture("gone.png");
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("was not captured"),
              std::string::npos);
    ASSERT_EQ(img.width, window->PixelWidth());
    ASSERT_EQ(img.height, window->PixelHeight());
    ExpectColour(img.PixelFromBottom(img.width / 2, img.height / 2), 0, 0, 0, "a black frame");
}

} // namespace
} // namespace ka

namespace ka {
namespace {

TEST_F(RenderSceneTest, TheRendererDrawsAfterTheUiAndBeforeTheSound) {
    std::vector<EngineSystem*> order;
    for (const auto& s : engine->Systems())
        order.push_back(s.get());
    ASSERT_EQ(order.size(), 7u);
    EXPECT_TRUE(dynamic_cast<UiSystem*>(order[4]));
    EXPECT_EQ(order[5], render);
    EXPECT_TRUE(dynamic_cast<AudioSystem*>(order[6]));
}

} // namespace
} // namespace ka
