#pragma once
// A hidden window, an engine and its renderer for tests that draw frames and
// read them back. The engine ends before the window: it holds GL objects.
// Each test writes its pictures into a directory of its own, so tests (and
// two runs of the suite on one machine) never remove each other's files.

#include "platform/engine.h"
#include "runtime/engine_setup.h"
#include "runtime/render/png_file.h"
#include "runtime/render/render_system.h"
#include "runtime/window/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace ka::test {

class OffscreenRender : public ::testing::Test {
protected:
    /// Pictures go to a fresh temporary directory whose name starts with
    /// `folder`; it is removed afterwards unless KA_KEEP_SCREENSHOTS is set.
    explicit OffscreenRender(std::string folder) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (folder + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) dir = pattern;
    }

    std::string dir;
    /// The window's size; a derived fixture may change it before SetUp.
    int windowWidth = 540, windowHeight = 960;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    void SetUp() override {
        ASSERT_FALSE(dir.empty()) << "no temporary directory for the pictures";
        std::string why;
        ASSERT_TRUE(Window::ChooseVideoDriver(true, &why)) << why;
        WindowSettings settings;
        settings.visible = false;
        settings.width = windowWidth;
        settings.height = windowHeight;
        window = Window::Open(settings, &why);
        ASSERT_TRUE(window) << why;
        EngineSetup setup;
        setup.window = window.get();
        setup.render = RenderSystem::Create(*window, &why);
        ASSERT_TRUE(setup.render) << why;
        render = setup.render.get();
        engine = std::make_unique<Engine>(std::move(setup));
        Screen::SetSize(window->PixelWidth(), window->PixelHeight());
    }
    void TearDown() override {
        engine.reset();
        window.reset();
        if (dir.empty()) return;
        // Keep the pictures for a person to look at when asked to.
        if (std::getenv("KA_KEEP_SCREENSHOTS"))
            std::printf("pictures kept in %s\n", dir.c_str());
        else
            std::filesystem::remove_all(dir);
    }

    /// Draws the next frame into `name` (a PNG in the test's directory) and
    /// reads it back. A capture that was not written, or reads back at
    /// another size, fails the test and gives a black frame of the window's
    /// size, so the checks that follow fail instead of reading past it.
    Image Capture(const std::string& name) {
        const std::string file = dir + "/" + name;
        render->CaptureNextFrame(file);
        engine->Step(1.0f / 60);
        Image img;
        if (render->LastCaptureWritten()) img = ReadImage(file);
        const int w = window->PixelWidth(), h = window->PixelHeight();
        if (img.width == w && img.height == h) return img;
        ADD_FAILURE() << "the frame was not captured to " << file;
        img.width = w;
        img.height = h;
        img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        return img;
    }
};

} // namespace ka::test
