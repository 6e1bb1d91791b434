#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "looks/LookNames.h"
#include "platform/core/Template.h"

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace looks {

// Template names of the looks. Unit looks are "Look_Melee_<level>" and
// "Look_Ranged_<level>" for levels 0..LOOK_LEVELS-1.
inline constexpr int LOOK_LEVELS = 14;
inline constexpr int LOOK_MELEE = 0;
inline constexpr int LOOK_RANGED = 1;

inline constexpr const char* PROJECTILE_BULLET = "Projectile_Bullet";
inline constexpr const char* PROJECTILE_ARROW = "Projectile_Arrow";
inline constexpr const char* PROJECTILE_LIGHTNING_BALL = "Projectile_LightningBall";
inline constexpr const char* PROJECTILE_FIRE_ARROW = "Projectile_FireArrow";

inline constexpr const char* FX_HIT = "Fx_Hit";
inline constexpr const char* FX_SPAWN = "Fx_Spawn";
inline constexpr const char* FX_LEVEL_UP = "Fx_LevelUp";
inline constexpr const char* FX_WIN = "Fx_Win";
inline constexpr const char* FX_IMPACT_BULLET = "Fx_Impact_Bullet";
inline constexpr const char* FX_IMPACT_ARROW = "Fx_Impact_Arrow";
inline constexpr const char* FX_IMPACT_LIGHTNING = "Fx_Impact_Lightning";
inline constexpr const char* FX_FIRE_BLAST = "Fx_FireBlast";
inline constexpr const char* FX_DEATH = "Fx_Death";

// The bonus bat that flies over the field.
inline constexpr const char* BAT_LOOK = "Look_Bat";

// Environments "Env_<group>_<index>": ENV_GROUPS groups of ENV_PER_GROUP battlefields.
inline constexpr int ENV_GROUPS = 2;
inline constexpr int ENV_PER_GROUP = 3;
inline constexpr const char* GRID_MARKINGS = "GridMarkings";
inline constexpr const char* CELL_HIGHLIGHT = "CellHighlight";

// The fire arrow's recolourable effects are the ParticleEffects below its child of this name.
inline constexpr const char* FIRE_FX = "Fire";

// "Look_Melee_3"; throws std::out_of_range outside kind 0..1 and level 0..LOOK_LEVELS-1.
std::string LookName(int kind, int level);
std::string EnvironmentName(int group, int index);
// The card name a look shows ("Cat Archer").
std::string LookCardName(int kind, int level);
// Looks whose weapon arm is the long-hand driver's "Hand" and "Arm" (the two Slenders).
bool IsLongHandLook(int kind, int level);
// Looks shown by a driver that raises the skill's hit moment itself, a fixed time after the
// skill starts: the long-hand looks and the ranged looks of levels 2, 5, 8 and 11. Their
// skill clip carries no "OnSkill" event.
bool HasOwnSkillMoment(int kind, int level);

// Makes the meshes of every unit look and uploads them to the renderer (nothing headless), so
// that the first copy of a look costs no mesh work.
void WarmLookMeshes(platform::Engine& engine);
// Registers every template above with the engine: unit looks (each with its Animator),
// projectiles, effects, environments, the grid markings, the cell highlight and the bat.
void RegisterLooks(platform::Engine& engine);

// The registered unit look of a kind (0 melee, 1 ranged) and level; null before
// RegisterLooks or outside the ranges.
platform::TemplateRef LookTemplate(int kind, int level);

// All 28 looks in rows on a light ground, each under a holder tagged "Player" whose first
// child is the look, framed by a camera tagged "MainCamera" for a 540x960 portrait view. The
// top-left 220x690 pixels stay free for the animation test's buttons.
// Registers the looks first when the engine does not have them.
void BuildAnimationTestScene(platform::Scene& scene);
// Where the test scene puts the look of a kind and level.
glm::vec3 AnimationTestPosition(int kind, int level);

}  // namespace looks
