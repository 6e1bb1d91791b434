/*
 * Builds the templates of the projectiles from small part tables plus, for some, a particle
 * effect. All hands each table to Parts, which wraps it in a template whose callback builds the
 * objects and then runs an optional dress function on the same root. Both arrows share one table
 * function and differ in colours, head glow and the fire effects.
 */
#include "looks/ProjectileLooks.h"

#include "looks/EffectLooks.h"
#include "looks/LookCatalog.h"
#include "looks/PartBuilder.h"
#include "looks/PartNames.h"
#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"

namespace looks {
namespace {

// A quarter turn about x, which lays the y axis, the length of cylinders, cones and capsules,
// along the flight direction z.
constexpr glm::vec3 ALONG_Z{90.0f, 0.0f, 0.0f};

// With meshes centred on their origin, the shaft spans z -0.25 to 0.25 and the head 0.235 to
// 0.365, so the two overlap by 0.015 and show no gap. The fletching is two thin boxes crossed at z
// -0.2.
LookParts ArrowParts(glm::vec4 shaft, glm::vec4 head, glm::vec4 fletching, float headGlow) {
    return {
        {.name = PART_MODEL},
        {.name = "Shaft",
         .parent = PART_MODEL,
         .shape = Shape::Cylinder,
         .size = {0.035f, 0.5f, 0.035f},
         .rotation = ALONG_Z,
         .colour = shaft},
        {.name = "Head",
         .parent = PART_MODEL,
         .shape = Shape::Cone,
         .size = {0.08f, 0.13f, 0.08f},
         .position = {0.0f, 0.0f, 0.3f},
         .rotation = ALONG_Z,
         .colour = head,
         .glow = headGlow},
        {.name = "FletchH",
         .parent = PART_MODEL,
         .shape = Shape::Box,
         .size = {0.12f, 0.012f, 0.12f},
         .position = {0.0f, 0.0f, -0.2f},
         .colour = fletching},
        {.name = "FletchV",
         .parent = PART_MODEL,
         .shape = Shape::Box,
         .size = {0.012f, 0.12f, 0.12f},
         .position = {0.0f, 0.0f, -0.2f},
         .colour = fletching},
    };
}

// The callback captures the table by value because it can run after the caller's temporary table
// is gone. The mesh cache is looked up from the root's own engine when the callback runs. A null
// `dress` leaves the parts as they are.
platform::TemplateRef Parts(const char* name, const LookParts& parts,
                            void (*dress)(platform::SceneObject&) = nullptr) {
    return platform::MakeTemplate(name, [parts, dress](platform::SceneObject& root) {
        PartBuilder::Build(root, root.engine().System<platform::GraphicsSystem>().Meshes(), parts);
        if (dress != nullptr) {
            dress(root);
        }
    });
}

// With no burst the trail builds up from the rate alone: 45 particles a second living about 0.12 s
// keep some five alive, which makes a short streak.
void BulletTrail(platform::SceneObject& root) {
    platform::ParticleSettings s;
    s.burst = 0;
    s.rate = 45.0f;
    s.loop = true;
    s.duration = 1.0f;
    s.lifetime = {0.08f, 0.16f};
    s.speed = {0.05f, 0.2f};
    s.startSize = {0.05f, 0.08f};
    s.startColour = {1.0f, 0.95f, 0.6f, 0.9f};
    s.endColour = {1.0f, 0.6f, 0.2f, 0.0f};
    s.gravity = glm::vec3(0.0f);
    s.spawnRadius = 0.02f;
    EffectLooks::AddEffect(root, "Trail", s);
}

// The burst of 8 gives the ball sparks from its first moment, before the rate has built any up.
// The spawn radius of 0.16 lies inside the ball's radius of 0.19, so sparks come out of its
// surface.
void LightningSparks(platform::SceneObject& root) {
    platform::ParticleSettings s;
    s.burst = 8;
    s.rate = 60.0f;
    s.loop = true;
    s.duration = 1.0f;
    s.lifetime = {0.12f, 0.3f};
    s.speed = {0.8f, 2.0f};
    s.startSize = {0.04f, 0.09f};
    s.startColour = {0.85f, 1.0f, 1.0f, 1.0f};
    s.endColour = {0.3f, 0.6f, 1.0f, 0.0f};
    s.gravity = glm::vec3(0.0f);
    s.drag = 4.0f;
    s.spawnRadius = 0.16f;
    EffectLooks::AddEffect(root, "Sparks", s);
}

void FireTrail(platform::SceneObject& root) {
    // Both fire effects must hang below this child, since that is the name under which recolouring
    // looks for them. Its offset of 0.22 puts the flames close behind the arrow head.
    platform::SceneObject& fire = root.CreateChild(FIRE_FX);
    fire.transform().SetLocalPosition({0.0f, 0.0f, 0.22f});
    EffectLooks::AddEffect(fire, "Flames", EffectLooks::FireTrail());
    // Embers start from the flame settings and replace five fields, so any other change to the
    // shared settings shows in both effects.
    platform::ParticleSettings embers = EffectLooks::FireTrail();
    embers.rate = 20.0f;
    embers.startSize = {0.03f, 0.06f};
    embers.lifetime = {0.4f, 0.7f};
    embers.speed = {0.4f, 1.0f};
    embers.endSize = 0.1f;
    EffectLooks::AddEffect(fire, "Embers", embers);
}

}  // namespace

// The lightning ball's core reaches z 0.1 + 0.11 = 0.21 while the ball ends at 0.19, so the bright
// core breaks through at the front only. The plain arrow is the one entry without a dress
// function.
std::vector<platform::TemplateRef> ProjectileLooks::All() {
    const glm::vec4 gold = Rgb(0xffd24a);
    return {
        Parts(PROJECTILE_BULLET,
              {{.name = PART_MODEL},
               {.name = "Slug",
                .parent = PART_MODEL,
                .shape = Shape::Capsule,
                .size = {0.1f, 0.24f, 0.1f},
                .rotation = ALONG_Z,
                .colour = gold,
                .glow = 0.5f}},
              BulletTrail),
        Parts(PROJECTILE_ARROW, ArrowParts(Rgb(0xc9935a), Rgb(0xc8d2dc), Rgb(0xff4a5a), 0.0f)),
        Parts(PROJECTILE_LIGHTNING_BALL,
              {{.name = PART_MODEL},
               {.name = "Ball",
                .parent = PART_MODEL,
                .shape = Shape::Ball,
                .size = glm::vec3(0.38f),
                .colour = Rgb(0x5ac8ff),
                .glow = 0.9f},
               {.name = "Core",
                .parent = PART_MODEL,
                .shape = Shape::Ball,
                .size = glm::vec3(0.22f),
                .position = {0.0f, 0.0f, 0.1f},
                .colour = Rgb(0xf0ffff),
                .glow = 1.0f}},
              LightningSparks),
        Parts(PROJECTILE_FIRE_ARROW, ArrowParts(Rgb(0x3a2a1a), Rgb(0xff7a1a), Rgb(0xffb02a), 0.9f),
              FireTrail),
    };
}

}  // namespace looks
