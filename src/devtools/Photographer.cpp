/*
 * Walks the listed units and their levels in one routine, started by OnStart, and writes a picture
 * for each level it can prepare and render. The routine pauses before each shot, so references are
 * checked again after it resumes. PicturesTaken grows along the way, and IsDone turns true once
 * the walk is over.
 */
#include "devtools/Photographer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Bitmap.h"
#include "units/Monster.h"

std::filesystem::path Photographer::OutputFolder() const {
    std::string base = root.empty() ? platform::Device::DataFolder().string() : root.string();
    // Joined as text because `folder` starts with a slash: the path operator / would treat it as
    // absolute on POSIX systems and drop the base.
    return std::filesystem::path(base + folder);
}

bool Photographer::TakeTransparentScreenshot(platform::Camera& camera, int width, int height,
                                             const std::string& savePath) {
    auto& graphics = camera.engine().System<platform::GraphicsSystem>();
    // An off-screen target of its own: the camera and the window's target stay as they were.
    platform::Bitmap image =
        graphics.RenderToImage(camera, {width, height}, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    // An image without width means nothing was rendered, so no file is written.
    if (image.Width() <= 0) {
        platform::Log::Error("No picture rendered for " + savePath);
        return false;
    }
    return image.WritePng(savePath);
}

void Photographer::OnStart() {
    StartRoutine(Capture());
}

platform::Routine Photographer::Capture() {
    co_await platform::WaitSeconds{delay};
    std::filesystem::path out = OutputFolder();
    std::filesystem::create_directories(out);
    for (size_t i = 0; i < monsters.size(); ++i) {
        if (!monsters[i]) {
            continue;
        }
        // Only the unit being photographed stays active, so the others are not in its picture.
        for (size_t j = 0; j < monsters.size(); ++j) {
            if (monsters[j]) {
                monsters[j]->sceneObject().SetActive(i == j);
            }
        }
        // Stop at the last level rather than asking for the one past it: that refusal is
        // logged as an error, and a run that photographs every level has none.
        const size_t levels = monsters[i]->arrActionControllerPrefab.size();
        for (size_t level = 0; level < levels; ++level) {
            if (!monsters[i] || !monsters[i]->PrepareToPhoto(static_cast<int>(level))) {
                break;
            }
            co_await platform::WaitSeconds{delay};
            platform::Camera* camera = platform::Camera::Main(engine());
            // The unit or the camera may have gone during the wait. The break ends this unit's
            // levels only; the outer loop goes on.
            if (camera == nullptr || !monsters[i]) {
                break;
            }
            glm::ivec2 size = engine().ScreenSize();
            std::string path =
                (out / (monsters[i]->sceneObject().Name() + "_" + std::to_string(level) + ".png"))
                    .string();
            if (TakeTransparentScreenshot(*camera, size.x, size.y, path)) {
                ++taken;
            }
        }
    }
    // Set even when some pictures failed, so success has to be judged from `taken`.
    done = true;
}
