/*
 * Names the looks, registers their templates with the engine and answers questions about a unit
 * look by kind and level. Registration and lookup meet only through the string from LookName, so
 * RegisterLooks has to run before LookTemplate can find a unit look. The name and trait queries
 * throw std::out_of_range for a bad kind or level, while LookTemplate answers null.
 */
#include "looks/LookCatalog.h"

#include <stdexcept>

#include "looks/BatLook.h"
#include "looks/EffectLooks.h"
#include "looks/EnvironmentLooks.h"
#include "looks/LookAnimations.h"
#include "looks/PartBuilder.h"
#include "looks/ProjectileLooks.h"
#include "looks/UnitLooks.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/Outline.h"

namespace looks {
namespace {

// Kinds are tested as a range, so LOOK_MELEE and LOOK_RANGED must remain its two ends.
void CheckLook(int kind, int level) {
    if (kind < LOOK_MELEE || kind > LOOK_RANGED || level < 0 || level >= LOOK_LEVELS) {
        throw std::out_of_range("no look of kind " + std::to_string(kind) + " and level " +
                                std::to_string(level));
    }
}

platform::TemplateRef UnitTemplate(int kind, int level) {
    auto look = std::make_shared<const UnitLook>(UnitLooks::Make(kind, level));
    // One controller per look, shared by every copy.
    platform::AnimatorControllerRef controller = LookAnimations::Controller(*look);
    // The lambda holds both shared pointers by value, which keeps the part table and controller
    // alive for as long as the template can build copies.
    return platform::MakeTemplate(
        LookName(kind, level), [look, controller](platform::SceneObject& root) {
            PartBuilder::Build(root, root.engine().System<platform::GraphicsSystem>().Meshes(),
                               look->parts);
            // Added after the parts, so the joints that the clips address by path already exist.
            root.AddComponent<platform::Animator>(controller);
            // The drivers' drag highlight; off until a unit is picked up.
            auto& outline = root.AddComponent<platform::Outline>();
            outline.colour = {1.0f, 0.95f, 0.4f, 1.0f};
            outline.width = 9.0f;
            outline.SetEnabled(false);
        });
}

}  // namespace

std::string LookName(int kind, int level) {
    CheckLook(kind, level);
    return std::string(kind == LOOK_MELEE ? "Look_Melee_" : "Look_Ranged_") + std::to_string(level);
}

std::string EnvironmentName(int group, int index) {
    if (group < 0 || group >= ENV_GROUPS || index < 0 || index >= ENV_PER_GROUP) {
        throw std::out_of_range("no environment " + std::to_string(group) + "_" +
                                std::to_string(index));
    }
    return "Env_" + std::to_string(group) + "_" + std::to_string(index);
}

std::string LookCardName(int kind, int level) {
    CheckLook(kind, level);
    return UnitLooks::CardName(kind, level);
}

bool IsLongHandLook(int kind, int level) {
    CheckLook(kind, level);
    // The clips do not ask this function; they read longReach from the look's rig.
    return kind == LOOK_MELEE && (level == 3 || level == 10);
}

bool HasOwnSkillMoment(int kind, int level) {
    CheckLook(kind, level);
    // The ranged levels that qualify are 2, 5, 8 and 11; 14 also leaves remainder 2 but falls to
    // the limit of 12.
    return IsLongHandLook(kind, level) || (kind == LOOK_RANGED && level % 3 == 2 && level < 12);
}

void RegisterLooks(platform::Engine& engine) {
    for (int kind : {LOOK_MELEE, LOOK_RANGED}) {
        for (int level = 0; level < LOOK_LEVELS; ++level) {
            engine.RegisterTemplate(UnitTemplate(kind, level));
        }
    }
    // The three functions must share one signature, or auto* cannot deduce a single pointer type.
    for (auto* group : {ProjectileLooks::All, EffectLooks::All, EnvironmentLooks::All}) {
        for (const platform::TemplateRef& t : group()) {
            engine.RegisterTemplate(t);
        }
    }
    engine.RegisterTemplate(BatLook::Template());
}

platform::TemplateRef LookTemplate(int kind, int level) {
    // The range is tested here first because LookName would throw.
    if (!platform::Engine::HasCurrent() || kind < LOOK_MELEE || kind > LOOK_RANGED || level < 0 ||
        level >= LOOK_LEVELS) {
        return nullptr;
    }
    return platform::Engine::Current().FindTemplate(LookName(kind, level));
}

void WarmLookMeshes(platform::Engine& engine) {
    auto& graphics = engine.System<platform::GraphicsSystem>();
    // With no renderer there is nothing to upload to.
    if (graphics.Renderer() == nullptr) {
        return;
    }
    for (int kind : {LOOK_MELEE, LOOK_RANGED}) {
        for (int level = 0; level < LOOK_LEVELS; ++level) {
            for (const LookPart& part : UnitLooks::Make(kind, level).parts) {
                // A part for which MeshOf gives null is skipped.
                if (platform::MeshRef mesh = PartBuilder::MeshOf(graphics.Meshes(), part)) {
                    graphics.Upload(mesh);
                }
            }
        }
    }
}

}  // namespace looks
