#pragma once

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

// A hidden window of the game's size and its renderer, for tests that take pictures. Both
// stay empty where no window can be opened; the tests check `renderer`.
struct HiddenGameWindow {
    HiddenGameWindow() {
        platform::WindowOptions wo;
        wo.hidden = true;
        wo.size = {540, 960};
        window = platform::Window::Create(wo);
        if (window) {
            platform::RendererOptions ro;
            ro.gles = window->IsGles();
            ro.windowSize = window->DrawableSize();
            renderer = platform::Renderer::Create(ro);
        }
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Renderer> renderer;
};
