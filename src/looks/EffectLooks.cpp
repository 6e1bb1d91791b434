/*
 * Describes one-shot particle effects as named layers and turns each effect into a template.
 * Burst() fills in a complete one-shot setting, and small modifiers wrap it to add direction,
 * spawn area or drag. Effect() stores the finished layers in a build function, which calls
 * AddEffect() for each of them whenever the template is built. FireTrail() is the exception that
 * keeps emitting, and it is handed out as plain settings for others to adjust.
 */
#include "looks/EffectLooks.h"

#include "looks/LookCatalog.h"
#include "platform/core/SceneObject.h"

namespace looks {
namespace {

using platform::ParticleSettings;

// One particle system of an effect; the name becomes the name of its child object.
struct Layer {
    const char* name;
    ParticleSettings settings;
};

// The pairs are ranges, low value first: a life of {0.2, 0.4} lets particles of one burst die at
// different moments. Fields not set here keep the defaults of ParticleSettings unless a modifier
// changes them.
ParticleSettings Burst(int count, glm::vec2 speed, glm::vec2 life, glm::vec2 size, glm::vec4 start,
                       glm::vec4 end) {
    ParticleSettings s;
    s.burst = count;
    // With no steady rate and no loop, the particles come from the burst alone.
    s.rate = 0.0f;
    s.duration = 0.1f;
    s.loop = false;
    s.speed = speed;
    s.lifetime = life;
    s.startSize = size;
    s.startColour = start;
    // The callers here all pass an end colour with alpha 0, so particles fade out instead of
    // vanishing at full strength.
    s.endColour = end;
    return s;
}

// Takes the settings by value and returns the changed copy, as the other modifiers do, so calls
// can be nested. The three modifiers write different fields, so their nesting order makes no
// difference.
ParticleSettings Upward(ParticleSettings s, float spread, float gravity) {
    s.direction = {0.0f, 1.0f, 0.0f};
    s.spread = spread;
    // A negative gravity makes the particles fall back, as the confetti does with -5; a positive
    // one lifts them, as for smoke.
    s.gravity = {0.0f, gravity, 0.0f};
    return s;
}

// Sets how far from the centre particles are born, not the `spread` field, which belongs to
// Upward().
ParticleSettings Spread(ParticleSettings s, float radius) {
    s.spawnRadius = radius;
    return s;
}

// Drag and end size travel together: puffs and flashes slow down while changing size. Effects that
// skip this keep the default for both.
ParticleSettings Drag(ParticleSettings s, float drag, float endSize) {
    s.drag = drag;
    s.endSize = endSize;
    return s;
}

platform::TemplateRef Effect(const char* name, const std::vector<Layer>& layers) {
    // The layers are captured by value because the list passed in is a temporary that is gone long
    // before the template is built.
    return platform::MakeTemplate(name, [layers](platform::SceneObject& root) {
        for (const Layer& layer : layers) {
            EffectLooks::AddEffect(root, layer.name, layer.settings);
        }
    });
}

}  // namespace

// Gives every effect a child object of its own, so several can play under one parent. The returned
// reference is to the new component, for callers that want to change it further.
platform::ParticleEffect& EffectLooks::AddEffect(platform::SceneObject& parent,
                                                 const std::string& name,
                                                 const ParticleSettings& settings) {
    platform::SceneObject& child = parent.CreateChild(name);
    auto& effect = child.AddComponent<platform::ParticleEffect>();
    effect.settings = settings;
    return effect;
}

// Starts from a burst for colours, speed and lifetime, then overrides what makes it a one-shot.
// The first 6 particles remain, so the trail shows at once.
ParticleSettings EffectLooks::FireTrail() {
    ParticleSettings s = Burst(6, {0.2f, 0.7f}, {0.2f, 0.45f}, {0.1f, 0.2f},
                               {1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.2f, 0.05f, 0.0f});
    // With lifetimes of 0.2 to 0.45, averaging 0.325, a rate of 70 a second keeps about 70 * 0.325
    // = 23 particles alive at a time.
    s.rate = 70.0f;
    s.duration = 1.0f;
    s.loop = true;
    // Positive y, so the flames drift upwards.
    s.gravity = {0.0f, 1.2f, 0.0f};
    s.spawnRadius = 0.05f;
    s.endSize = 0.3f;
    return s;
}

std::vector<platform::TemplateRef> EffectLooks::All() {
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    // Read nested calls from the inside out. The "Puff" of FX_SPAWN is a burst of 16, sent upwards
    // with a spread of 85 and no gravity, then given drag 3 and end size 1.3. A layer has just one
    // start and one end colour, which is why the confetti takes three layers that differ in
    // nothing else.
    return {
        Effect(FX_HIT, {{"Sparks", Burst(14, {2.0f, 4.0f}, {0.15f, 0.35f}, {0.07f, 0.14f},
                                         {1.0f, 0.98f, 0.8f, 1.0f}, {1.0f, 0.5f, 0.1f, 0.0f})},
                        {"Flash", Drag(Burst(3, {0.0f, 0.2f}, {0.08f, 0.12f}, {0.35f, 0.45f}, white,
                                             {1.0f, 0.9f, 0.6f, 0.0f}),
                                       1.5f, 1.4f)}}),
        Effect(
            FX_SPAWN,
            {{"Sparkles", Spread(Upward(Burst(30, {1.5f, 3.5f}, {0.4f, 0.8f}, {0.06f, 0.14f},
                                              {0.7f, 0.95f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}),
                                        30.0f, -2.0f),
                                 0.35f)},
             {"Puff", Drag(Upward(Burst(16, {0.8f, 1.6f}, {0.35f, 0.6f}, {0.18f, 0.3f},
                                        {1.0f, 1.0f, 1.0f, 0.9f}, {0.8f, 0.9f, 1.0f, 0.0f}),
                                  85.0f, 0.0f),
                           3.0f, 1.3f)}}),
        Effect(FX_LEVEL_UP,
               {{"Rise",
                 Spread(Drag(Upward(Burst(40, {2.0f, 4.0f}, {0.5f, 0.9f}, {0.07f, 0.15f},
                                          {1.0f, 0.92f, 0.35f, 1.0f}, {1.0f, 1.0f, 0.9f, 0.0f}),
                                    20.0f, 0.0f),
                             2.0f, 0.2f),
                        0.4f)},
                {"Glow", Drag(Burst(6, {0.0f, 0.3f}, {0.3f, 0.5f}, {0.5f, 0.7f},
                                    {1.0f, 0.85f, 0.3f, 0.8f}, {1.0f, 0.6f, 0.1f, 0.0f}),
                              1.0f, 1.6f)}}),
        Effect(FX_WIN,
               {{"ConfettiRed", Upward(Burst(30, {4.0f, 7.0f}, {1.0f, 1.6f}, {0.08f, 0.14f},
                                             {1.0f, 0.3f, 0.35f, 1.0f}, {1.0f, 0.5f, 0.5f, 0.0f}),
                                       45.0f, -5.0f)},
                {"ConfettiYellow", Upward(Burst(30, {4.0f, 7.0f}, {1.0f, 1.6f}, {0.08f, 0.14f},
                                                {1.0f, 0.9f, 0.2f, 1.0f}, {1.0f, 1.0f, 0.6f, 0.0f}),
                                          45.0f, -5.0f)},
                {"ConfettiBlue", Upward(Burst(30, {4.0f, 7.0f}, {1.0f, 1.6f}, {0.08f, 0.14f},
                                              {0.3f, 0.6f, 1.0f, 1.0f}, {0.6f, 0.8f, 1.0f, 0.0f}),
                                        45.0f, -5.0f)}}),
        Effect(FX_IMPACT_BULLET,
               {{"Sparks", Burst(10, {2.5f, 5.0f}, {0.1f, 0.25f}, {0.05f, 0.1f},
                                 {1.0f, 1.0f, 0.7f, 1.0f}, {1.0f, 0.6f, 0.1f, 0.0f})},
                {"Smoke", Drag(Upward(Burst(5, {0.3f, 0.8f}, {0.3f, 0.5f}, {0.12f, 0.2f},
                                            {0.8f, 0.8f, 0.8f, 0.7f}, {0.6f, 0.6f, 0.6f, 0.0f}),
                                      60.0f, 0.5f),
                               2.0f, 1.8f)}}),
        Effect(FX_IMPACT_ARROW,
               {{"Splinters", Upward(Burst(9, {1.5f, 3.0f}, {0.2f, 0.4f}, {0.05f, 0.09f},
                                           {0.85f, 0.62f, 0.35f, 1.0f}, {0.6f, 0.4f, 0.2f, 0.0f}),
                                     70.0f, -6.0f)},
                {"Dust", Drag(Upward(Burst(6, {0.4f, 1.0f}, {0.3f, 0.5f}, {0.14f, 0.22f},
                                           {0.95f, 0.9f, 0.8f, 0.8f}, {0.9f, 0.85f, 0.75f, 0.0f}),
                                     80.0f, 0.0f),
                              2.5f, 1.6f)}}),
        Effect(FX_IMPACT_LIGHTNING,
               {{"Bolts", Burst(40, {3.0f, 6.0f}, {0.2f, 0.45f}, {0.05f, 0.12f},
                                {0.85f, 1.0f, 1.0f, 1.0f}, {0.3f, 0.6f, 1.0f, 0.0f})},
                {"Flash", Drag(Burst(4, {0.0f, 0.2f}, {0.12f, 0.2f}, {0.7f, 0.9f}, white,
                                     {0.5f, 0.8f, 1.0f, 0.0f}),
                               1.0f, 1.5f)}}),
        Effect(FX_FIRE_BLAST,
               {{"Flames",
                 Spread(Drag(Upward(Burst(60, {2.0f, 5.0f}, {0.35f, 0.7f}, {0.14f, 0.28f},
                                          {1.0f, 0.85f, 0.3f, 1.0f}, {0.9f, 0.15f, 0.05f, 0.0f}),
                                    75.0f, 1.0f),
                             2.5f, 0.4f),
                        0.6f)},
                {"Smoke",
                 Spread(Drag(Upward(Burst(18, {0.5f, 1.2f}, {0.7f, 1.1f}, {0.25f, 0.4f},
                                          {0.35f, 0.3f, 0.3f, 0.8f}, {0.2f, 0.2f, 0.2f, 0.0f}),
                                    40.0f, 0.8f),
                             1.5f, 1.6f),
                        0.7f)}}),
        Effect(FX_DEATH,
               {{"Smoke",
                 Spread(Drag(Upward(Burst(24, {0.5f, 1.5f}, {0.5f, 0.9f}, {0.2f, 0.35f},
                                          {0.75f, 0.7f, 0.85f, 0.9f}, {0.45f, 0.4f, 0.55f, 0.0f}),
                                    80.0f, 0.6f),
                             2.0f, 1.5f),
                        0.3f)},
                {"Stars", Upward(Burst(10, {1.5f, 2.5f}, {0.4f, 0.7f}, {0.06f, 0.1f}, white,
                                       {1.0f, 1.0f, 0.7f, 0.0f}),
                                 40.0f, -2.0f)}}),
    };
}

}  // namespace looks
