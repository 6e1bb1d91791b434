#include "content/battle/Environments.h"

#include <array>
#include <string>

#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"

namespace content {
namespace {

platform::SceneObject* FromTemplate(platform::SceneObject& parent, const std::string& name) {
    platform::Engine& engine = parent.engine();
    if (platform::TemplateRef real = engine.FindTemplate(name)) {
        platform::SceneObject& o = engine.Instantiate(*real, &parent);
        o.SetActive(false);
        return &o;
    }
    return nullptr;
}

}  // namespace

platform::SceneObject& Environments::Ground(platform::SceneObject& parent, int index) {
    std::string name = "Environment." + std::to_string(index);
    if (platform::SceneObject* real = FromTemplate(parent, name)) {
        return *real;
    }
    static const std::array<glm::vec4, GROUND_COUNT> colours = {
        glm::vec4(0.45f, 0.72f, 0.38f, 1), glm::vec4(0.86f, 0.76f, 0.52f, 1),
        glm::vec4(0.88f, 0.92f, 0.96f, 1), glm::vec4(0.42f, 0.3f, 0.3f, 1)};
    auto& meshes = parent.engine().System<platform::GraphicsSystem>().Meshes();
    platform::SceneObject& ground = parent.CreateChild(name);
    ground.transform().SetPosition({0.0f, -0.01f, 3.0f});
    ground.AddComponent<platform::MeshRenderer>(
        meshes.Box({9.0f, 0.02f, 14.0f}), colours[static_cast<size_t>(index) % colours.size()]);
    ground.SetActive(false);
    return ground;
}

platform::SceneObject& Environments::Decor(platform::SceneObject& parent, int index) {
    std::string name = "Decor." + std::to_string(index);
    if (platform::SceneObject* real = FromTemplate(parent, name)) {
        return *real;
    }
    static const std::array<glm::vec4, DECOR_COUNT> colours = {
        glm::vec4(0.2f, 0.5f, 0.25f, 1), glm::vec4(0.75f, 0.6f, 0.35f, 1),
        glm::vec4(0.7f, 0.8f, 0.9f, 1), glm::vec4(0.25f, 0.2f, 0.2f, 1)};
    auto& meshes = parent.engine().System<platform::GraphicsSystem>().Meshes();
    platform::SceneObject& decor = parent.CreateChild(name);
    glm::vec4 colour = colours[static_cast<size_t>(index) % colours.size()];
    for (int i = 0; i < 6; ++i) {
        platform::SceneObject& prop = decor.CreateChild("Prop");
        float side = i % 2 == 0 ? -3.6f : 3.6f;
        prop.transform().SetPosition({side, 0.0f, static_cast<float>(i / 2) * 3.0f});
        prop.AddComponent<platform::MeshRenderer>(meshes.Cone(0.45f, 1.4f), colour);
    }
    decor.SetActive(false);
    return decor;
}

}  // namespace content
