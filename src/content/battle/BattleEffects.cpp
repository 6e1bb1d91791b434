/*
 * Pairs registered effect looks with the position they are spawned at. Each public method names a
 * look and hands it to Effect, which fetches it through LookLibrary::Get, so a call made before
 * the looks are registered throws std::runtime_error. No state is kept, and each call fills a new
 * EffectTemplate.
 */
#include "content/battle/BattleEffects.h"

#include "content/battle/LookLibrary.h"
#include "looks/LookCatalog.h"

namespace content {
namespace {

// The template's own height is where the level flow and the level-up spawn it.
EffectTemplate Effect(const platform::Engine& engine, const char* name, float height = 0.0f) {
    EffectTemplate fx;
    fx.prefab = LookLibrary::Get(engine, name);
    // Only the height varies: 0.05 for Spawn, 0.1 for LevelUp and the default 0 for the rest.
    fx.position = {0.0f, height, 0.0f};
    return fx;
}

}  // namespace

EffectTemplate BattleEffects::Spawn(const platform::Engine& engine) {
    return Effect(engine, looks::FX_SPAWN, 0.05f);
}

EffectTemplate BattleEffects::LevelUp(const platform::Engine& engine) {
    return Effect(engine, looks::FX_LEVEL_UP, 0.1f);
}

EffectTemplate BattleEffects::Hit(const platform::Engine& engine) {
    return Effect(engine, looks::FX_HIT);
}

EffectTemplate BattleEffects::BulletImpact(const platform::Engine& engine) {
    return Effect(engine, looks::FX_IMPACT_BULLET);
}

EffectTemplate BattleEffects::ArrowImpact(const platform::Engine& engine) {
    return Effect(engine, looks::FX_IMPACT_ARROW);
}

EffectTemplate BattleEffects::LightningImpact(const platform::Engine& engine) {
    return Effect(engine, looks::FX_IMPACT_LIGHTNING);
}

EffectTemplate BattleEffects::FireBlast(const platform::Engine& engine) {
    return Effect(engine, looks::FX_FIRE_BLAST);
}

}  // namespace content
