#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/VideoSubsystem.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class Window;

struct WindowOptions {
    std::string title = "Merge Arena";
    glm::ivec2 size{540, 960};  // portrait
    bool resizable = true;
    bool vsync = true;
    bool gles = false;  // OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool hidden = false;
    // Cleared to and shown at once on creation, so the window is never black while the
    // program starts (alpha 0: left as the driver makes it), unless firstFrame shows one.
    glm::vec4 firstColour{0.0f, 0.0f, 0.0f, 0.0f};
    // Asked first, once the context is current: shows a first frame of its own (drawn and
    // swapped) and returns true, or returns false to have firstColour shown.
    std::function<bool(Window&)> firstFrame;
};

// The game window and its GL context, made current on creation. Owns an SDL video
// subsystem reference for its lifetime.
class Window {
public:
    // Logs the reason and returns null when no window or context can be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 Size() const;          // in screen coordinates (mouse positions)
    glm::ivec2 DrawableSize() const;  // in pixels (GL viewport); larger on high-DPI screens
    bool IsGles() const { return gles_; }

    // Feed every SDL event: tracks minimising, hiding and size changes. Returns true when
    // the drawable size may have changed.
    bool HandleEvent(const SDL_Event& event);
    bool IsMinimized() const { return minimized_; }
    bool IsHidden() const { return hidden_; }
    // The loop skips drawing while false: nothing on screen would show it.
    bool ShouldRender() const;

    void SwapBuffers();

    SDL_Window* Handle() const { return window_.get(); }
    void* GlContext() const { return context_.get(); }
    const std::string& VideoDriver() const { return videoDriver_; }
    const std::string& GlVersion() const { return glVersion_; }
    // The GL_RENDERER string: which device draws ("llvmpipe ..." for Mesa's software one).
    const std::string& GlRenderer() const { return glRenderer_; }
    bool IsSoftwareRenderer() const;

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct ContextDeleter {
        void operator()(void* context) const;
    };
    Window() = default;

    // Declared first so it is released last.
    VideoSubsystem video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<void, ContextDeleter> context_;
    bool gles_ = false;
    bool minimized_ = false;
    bool hidden_ = false;
    std::string videoDriver_;
    std::string glVersion_;
    std::string glRenderer_;
};

}  // namespace platform
