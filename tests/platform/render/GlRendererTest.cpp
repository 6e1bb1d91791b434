#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/DemoScene.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace platform {
namespace {

struct Backend {
    const char* name;
    bool gles;
    int msaa;
};

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param.name;
}

class GlRendererTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen");
        WindowOptions options;
        options.gles = GetParam().gles;
        options.vsync = false;
        window_ = Window::Create(options);
        ASSERT_NE(window_, nullptr);
        RendererOptions rendererOptions;
        rendererOptions.gles = GetParam().gles;
        rendererOptions.msaaSamples = GetParam().msaa;
        rendererOptions.windowSize = window_->DrawableSize();
        renderer_ = Renderer::Create(rendererOptions);
        ASSERT_NE(renderer_, nullptr);
    }

    void TearDown() override {
        renderer_.reset();
        window_.reset();
        EXPECT_EQ(log_.Count(LogLevel::Error), 0u) << "GL errors or failures were logged";
    }

    LogCapture log_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

TEST_P(GlRendererTest, DemoSceneWritesPng) {
    const TargetHandle target = renderer_->CreateTarget({540, 960});
    ASSERT_TRUE(target);
    const std::string path =
        std::string(MA_BINARY_DIR) + "/render-demo-" + GetParam().name + ".png";
    EXPECT_TRUE(RenderDemoScene(*renderer_, target, path));
}

INSTANTIATE_TEST_SUITE_P(Backends, GlRendererTest,
                         testing::Values(Backend{"core", false, 0}, Backend{"core_msaa", false, 4},
                                         Backend{"es_msaa", true, 4}),
                         BackendName);

}  // namespace
}  // namespace platform
