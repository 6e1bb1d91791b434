#include "content/battle/ProjectileTemplates.h"

#include <map>
#include <stdexcept>

#include "content/battle/BattleEffects.h"
#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/SphereCollider.h"
#include "services/AudioOutput.h"
#include "units/Arrow.h"
#include "units/FireArrow.h"
#include "units/LightningBall.h"
#include "units/SimpleBullet.h"

namespace content {
namespace {

template <class T>
void Build(platform::SceneObject& root, float speed, platform::MeshRef mesh, glm::vec4 colour,
           EffectTemplate impact) {
    auto& bullet = root.AddComponent<T>();
    bullet.speed = speed;
    bullet.destroyFx = std::move(impact);
    bullet.destroySound = root.engine().System<AudioOutput>().Library().Get("impact");
    root.AddComponent<platform::MeshRenderer>(std::move(mesh), colour);
    auto& collider = root.AddComponent<platform::SphereCollider>();
    collider.isTrigger = true;
    collider.radius = 0.2f;
}

}  // namespace

platform::TemplateRef ProjectileTemplates::Get(platform::Engine& engine, const std::string& kind) {
    if (platform::TemplateRef real = engine.FindTemplate("Projectile." + kind)) {
        return real;
    }
    std::string name = "Projectile." + kind;
    if (kind == "SimpleBullet") {
        return platform::MakeTemplate(name, [](platform::SceneObject& root) {
            auto& meshes = root.engine().System<platform::GraphicsSystem>().Meshes();
            Build<SimpleBullet>(root, 8.0f, meshes.Sphere(0.1f), {0.95f, 0.9f, 0.3f, 1.0f},
                                BattleEffects::Impact());
        });
    }
    if (kind == "Arrow") {
        return platform::MakeTemplate(name, [](platform::SceneObject& root) {
            auto& meshes = root.engine().System<platform::GraphicsSystem>().Meshes();
            Build<Arrow>(root, 10.0f, meshes.Box({0.05f, 0.05f, 0.45f}), {0.55f, 0.35f, 0.2f, 1.0f},
                         BattleEffects::Impact());
        });
    }
    if (kind == "FireArrow") {
        return platform::MakeTemplate(name, [](platform::SceneObject& root) {
            auto& meshes = root.engine().System<platform::GraphicsSystem>().Meshes();
            Build<FireArrow>(root, 6.0f, meshes.Box({0.07f, 0.07f, 0.5f}),
                             {0.95f, 0.35f, 0.1f, 1.0f}, BattleEffects::Blast());
        });
    }
    if (kind == "LightningBall") {
        return platform::MakeTemplate(name, [](platform::SceneObject& root) {
            auto& meshes = root.engine().System<platform::GraphicsSystem>().Meshes();
            // Its speed is the flight's duration in seconds.
            Build<LightningBall>(root, 0.9f, meshes.Sphere(0.18f), {0.5f, 0.8f, 1.0f, 1.0f},
                                 BattleEffects::Impact());
        });
    }
    throw std::invalid_argument("unknown projectile kind " + kind);
}

}  // namespace content
