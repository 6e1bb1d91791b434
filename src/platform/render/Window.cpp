/*
 * Opens an SDL window with a current OpenGL or OpenGL ES context and keeps track of whether
 * drawing to it would be seen. Create goes in a fixed order: video subsystem, context attributes,
 * window, context, swap interval, driver strings, first frame. A failure up to the context returns
 * null, and the partly built object releases what it already holds. From then on HandleEvent turns
 * window events into the minimised and hidden flags, which ShouldRender combines with the drawable
 * size. A browser build also exports a function that queues back-key events.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/render/GlApi.h"

#include "platform/log/Log.h"

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool IS_WEB = true;
#else
constexpr bool IS_WEB = false;
#endif

// Needs a current context: glGetString gives null without one, and a std::string must not be built
// from null, hence the "?".
std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "?";
}

// A browser names "WebKit WebGL" as the renderer; the device behind it is told apart only
// through the debug extension, where the browser offers it.
std::optional<std::string> UnmaskedRenderer() {
#ifdef __EMSCRIPTEN__
    // clang-format off
    char* text = reinterpret_cast<char*>(EM_ASM_INT({
        var gl = Module.ctx;
        var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
        var name = ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : "";
        return name ? allocateUTF8(name) : 0;
    }));
    // clang-format on
    if (text != nullptr) {
        // allocateUTF8 took this memory from the heap, so the name is copied before the buffer is
        // freed.
        std::string name(text);
        std::free(text);
        return name;
    }
#endif
    return std::nullopt;
}

}  // namespace

void Window::WindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

// Runs before WindowDeleter: members are destroyed in reverse order and context_ is declared after
// window_, so the context goes while its window still exists.
void Window::ContextDeleter::operator()(void* context) const {
    SDL_GL_DeleteContext(context);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    // The constructor is private, so make_unique cannot reach it. Constructing the object already
    // takes the video subsystem through video_.
    std::unique_ptr<Window> self(new Window());
    if (!self->video_.Ok()) {
        Log::Error(std::string("Window: SDL video init failed: ") + SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    self->videoDriver_ = driver != nullptr ? driver : "none";

    // WebGL 2 is OpenGL ES 3.0.
    self->gles_ = options.gles || IS_WEB;
    // SDL keeps these attributes for the whole process and reads them when it makes the window and
    // context. They are reset first, so nothing is inherited from an earlier window, and set
    // before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    // The hint is process-wide: set it both ways so an earlier ES window does not leak.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, self->gles_ ? "1" : "0");
    if (self->gles_) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed the drawable can exceed the requested size: at a display scale of 2,
    // 540x960 becomes 1080x1920 pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    self->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y,
                                         flags));
    if (!self->window_) {
        Log::Error(std::string("Window: cannot create window: ") + SDL_GetError());
        return nullptr;
    }
    self->context_.reset(SDL_GL_CreateContext(self->window_.get()));
    if (!self->context_) {
        Log::Error(std::string("Window: cannot create ") + (self->gles_ ? "GL ES 3.0" : "GL 3.3") +
                   " context: " + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(self->window_.get(), self->context_.get());
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent. A
    // refusal only costs a warning; the window is still returned.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Warning("Window: vsync not available");
    } else if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    self->hidden_ = options.hidden;
    self->glVersion_ = GlString(GL_VERSION);
    self->glRenderer_ = UnmaskedRenderer().value_or(GlString(GL_RENDERER));
    // The callback runs after the flags and driver strings are filled in, so it can query them. An
    // empty one counts as no frame shown.
    const bool shown = options.firstFrame && options.firstFrame(*self);
    // Alpha is just a switch here: 0.5 still clears to an opaque colour, since the clear itself
    // uses 1.0.
    if (!shown && options.firstColour.a > 0.0f) {
        glm::ivec2 drawable = self->DrawableSize();
        glViewport(0, 0, drawable.x, drawable.y);
        glClearColor(options.firstColour.r, options.firstColour.g, options.firstColour.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(self->window_.get());
    }
    Log::Info("Window: video driver " + self->videoDriver_ + ", " + self->glVersion_ + " on " +
              self->glRenderer_);
    return self;
}

Window::~Window() = default;

glm::ivec2 Window::Size() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(window_.get(), &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window_.get(), &size.x, &size.y);
    return size;
}

// Events of other windows are told apart by window ID and ignored. Minimising and hiding return
// false, as they only stop the drawing.
bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_.get())) {
        return false;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            return false;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            return true;
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            return false;
        case SDL_WINDOWEVENT_SHOWN:
        // An exposed window is on screen, so it clears hidden_ just as a shown one does. Neither
        // touches minimized_, which waits for restored or maximised.
        case SDL_WINDOWEVENT_EXPOSED:
            hidden_ = false;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            return true;
        default:
            return false;
    }
}

bool Window::ShouldRender() const {
    const glm::ivec2 drawable = DrawableSize();
    return !minimized_ && !hidden_ && drawable.x > 0 && drawable.y > 0;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_.get());
}

// A case-sensitive substring search, so a longer string such as "llvmpipe (...)" matches too.
bool Window::IsSoftwareRenderer() const {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (glRenderer_.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace platform

#ifdef __EMSCRIPTEN__
// The page's back button: the phone's back key, pressed and released.
extern "C" EMSCRIPTEN_KEEPALIVE void ma_back_key() {
    // SDL_PushEvent copies the event into the queue, so a local one will do. The press goes in
    // before the release.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
}
#endif
