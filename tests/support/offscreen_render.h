#pragma once
// A hidden window, an engine and its renderer for tests that draw frames and
// read them back. The engine ends before the window: it holds GL objects.

#include "platform/engine.h"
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
    /// Pictures go to a temporary folder of this name, removed afterwards.
    explicit OffscreenRender(std::string folder) : dir(::testing::TempDir() + folder) {}

    std::string dir;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        std::string why;
        ASSERT_TRUE(Window::ChooseVideoDriver(true, &why)) << why;
        WindowSettings settings;
        settings.visible = false;
        window = Window::Open(settings, &why);
        ASSERT_TRUE(window) << why;
        engine = std::make_unique<Engine>();
        Screen::SetSize(window->PixelWidth(), window->PixelHeight());
        auto r = RenderSystem::Create(*window, &why);
        ASSERT_TRUE(r) << why;
        render = &engine->AddSystem(std::move(r));
    }
    void TearDown() override {
        engine.reset();
        window.reset();
        // Keep the pictures for a person to look at when asked to.
        if (!std::getenv("KA_KEEP_SCREENSHOTS")) std::filesystem::remove_all(dir);
    }
};

} // namespace ka::test
