#pragma once

#include <string>

#include "platform/render/IRenderer.h"
#include "platform/render/RenderList.h"

namespace platform {

struct DemoSceneOptions {
    int models = 10;          // little figures of 8 parts each, placed on the battle grid
    int outlinedModels = 2;   // the first ones get the outline highlight
    int particles = 80;       // one burst
    bool groundTiles = true;  // the 5 x 6 battle grid
    bool text = true;         // level labels and a floating caption
    bool healthBars = true;
    bool screenUi = true;  // a top bar and a button in screen space
    float time = 0.3f;     // seconds; moves the burst along
};

// A small scene of generated figures that shows every kind of draw. Used by the demo test,
// the benchmark and as a smoke test of a new backend.
class DemoScene {
public:
    explicit DemoScene(IRenderer& renderer);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Replaces the list's content, camera and light with the scene.
    void Build(RenderList& list, const DemoSceneOptions& options = {}) const;

private:
    void AddFigure(RenderList& list, int index, const glm::vec3& position, bool enemy,
                   bool outlined) const;

    IRenderer& renderer_;
    MeshHandle ground_;
    MeshHandle tile_;
    MeshHandle body_;
    MeshHandle sphere_;
    MeshHandle eye_;
    MeshHandle limb_;
    MeshHandle cone_;
    MeshHandle cylinder_;
};

// Renders the default demo into target and writes it to pngPath. False when the picture
// could not be read or written.
bool RenderDemoScene(IRenderer& renderer, TargetHandle target, const std::string& pngPath,
                     const DemoSceneOptions& options = {});

}  // namespace platform
