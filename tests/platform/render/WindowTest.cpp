/*
 * Opens real SDL windows on the offscreen video driver and checks what they report and when they
 * want to be drawn. The driver has to be chosen through the environment before the tests run.
 * Window events are built by hand and passed straight to HandleEvent, so no event queue takes
 * part.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/log/Log.h"
#include "platform/render/Window.h"

namespace platform {
namespace {

// SDL never gives a window the id 0, so 0 can stand for the id of the given window.
SDL_Event WindowEvent(const Window& window, Uint8 kind, Uint32 id = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id != 0 ? id : SDL_GetWindowID(window.Handle());
    event.window.event = kind;
    return event;
}

TEST(WindowTest, OpensAPortraitWindowAndLogsDriverAndVersion) {
    ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen");
    for (bool gles : {false, true}) {
        // Created anew on each pass, so that exactly one matching message is expected for each
        // window.
        LogCapture log;
        WindowOptions options;
        options.gles = gles;
        std::unique_ptr<Window> window = Window::Create(options);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Size(), glm::ivec2(540, 960));
        EXPECT_EQ(window->DrawableSize(), glm::ivec2(540, 960));
        EXPECT_EQ(window->VideoDriver(), "offscreen");
        EXPECT_EQ(window->IsGles(), gles);
        // OpenGL ES drivers put "OpenGL ES" into their version string and desktop ones do not, so
        // the text shows which kind of context was really made.
        EXPECT_EQ(window->GlVersion().find("OpenGL ES") != std::string::npos, gles)
            << window->GlVersion();
        EXPECT_EQ(log.Count("Window: video driver offscreen, " + window->GlVersion()), 1u);
        EXPECT_TRUE(window->ShouldRender());
    }
}

TEST(WindowTest, MinimisedOrHiddenWindowsSkipRendering) {
    std::unique_ptr<Window> window = Window::Create();
    ASSERT_NE(window, nullptr);
    struct Step {
        Uint8 event;
        bool shouldRender;
        bool sizeMayChange;
    };
    const Step steps[] = {
        {SDL_WINDOWEVENT_MINIMIZED, false, false},  {SDL_WINDOWEVENT_RESTORED, true, true},
        {SDL_WINDOWEVENT_HIDDEN, false, false},     {SDL_WINDOWEVENT_SHOWN, true, true},
        {SDL_WINDOWEVENT_SIZE_CHANGED, true, true}, {SDL_WINDOWEVENT_FOCUS_LOST, true, false},
    };
    // The steps share one window and build on each other: losing the focus, for instance, must
    // leave rendering on as the step before left it.
    for (const Step& step : steps) {
        EXPECT_EQ(window->HandleEvent(WindowEvent(*window, step.event)), step.sizeMayChange)
            << int(step.event);
        EXPECT_EQ(window->ShouldRender(), step.shouldRender) << int(step.event);
    }
    // Events of another window leave this one alone.
    EXPECT_FALSE(window->HandleEvent(
        WindowEvent(*window, SDL_WINDOWEVENT_MINIMIZED, SDL_GetWindowID(window->Handle()) + 1)));
    EXPECT_TRUE(window->ShouldRender());
}

TEST(WindowTest, StartsHiddenWhenAsked) {
    WindowOptions options;
    options.hidden = true;
    options.size = {300, 400};
    std::unique_ptr<Window> window = Window::Create(options);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsHidden());
    EXPECT_FALSE(window->ShouldRender());
    EXPECT_EQ(window->Size(), glm::ivec2(300, 400));
}

}  // namespace
}  // namespace platform
