#include "content/battle/BattleEffects.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/ParticleEffect.h"

namespace content {
namespace {

EffectTemplate Burst(const char* name, platform::ParticleSettings settings, float height) {
    EffectTemplate fx;
    fx.prefab = platform::MakeTemplate(name, [settings](platform::SceneObject& root) {
        root.AddComponent<platform::ParticleEffect>().settings = settings;
    });
    fx.position = {0.0f, height, 0.0f};
    return fx;
}

}  // namespace

EffectTemplate BattleEffects::Spawn() {
    platform::ParticleSettings s;
    s.burst = 24;
    s.startColour = {1.0f, 1.0f, 1.0f, 1.0f};
    s.endColour = {0.6f, 0.8f, 1.0f, 0.0f};
    s.direction = {0.0f, 1.0f, 0.0f};
    s.spread = 40.0f;
    return Burst("Fx.Spawn", s, 0.05f);
}

EffectTemplate BattleEffects::LevelUp() {
    platform::ParticleSettings s;
    s.burst = 32;
    s.speed = {1.5f, 3.5f};
    s.startColour = {1.0f, 0.95f, 0.4f, 1.0f};
    s.endColour = {1.0f, 0.6f, 0.1f, 0.0f};
    s.spread = 30.0f;
    return Burst("Fx.LevelUp", s, 0.1f);
}

EffectTemplate BattleEffects::Hit() {
    platform::ParticleSettings s;
    s.burst = 10;
    s.lifetime = {0.2f, 0.4f};
    s.startColour = {1.0f, 1.0f, 0.8f, 1.0f};
    s.endColour = {1.0f, 0.3f, 0.2f, 0.0f};
    return Burst("Fx.Hit", s, 0.8f);
}

EffectTemplate BattleEffects::Impact() {
    platform::ParticleSettings s;
    s.burst = 12;
    s.lifetime = {0.2f, 0.45f};
    return Burst("Fx.Impact", s, 0.4f);
}

EffectTemplate BattleEffects::Blast() {
    platform::ParticleSettings s;
    s.burst = 40;
    s.speed = {2.0f, 4.0f};
    s.startColour = {1.0f, 0.7f, 0.2f, 1.0f};
    s.endColour = {0.8f, 0.1f, 0.0f, 0.0f};
    return Burst("Fx.Blast", s, 0.1f);
}

}  // namespace content
