#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/graphics/Drawable.h"

namespace platform {

// How an effect emits. Ranges are (min, max), picked uniformly per particle.
struct ParticleSettings {
    int burst = 16;         // particles at Play
    float rate = 0.0f;      // more per second while emitting
    float duration = 0.5f;  // emission time; looping effects emit again after it
    bool loop = false;
    glm::vec2 lifetime{0.35f, 0.7f};
    glm::vec2 speed{1.0f, 3.0f};
    glm::vec2 startSize{0.08f, 0.18f};
    float endSize = 0.2f;  // fraction of the start size at the end of life
    glm::vec4 startColour{1.0f, 0.9f, 0.5f, 1.0f};
    glm::vec4 endColour{1.0f, 0.4f, 0.1f, 0.0f};
    glm::vec3 gravity{0.0f, -3.0f, 0.0f};
    float drag = 1.5f;  // per second
    float spawnRadius = 0.1f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // local axis of the emission cone
    float spread = 180.0f;                  // cone half-angle in degrees; 180 = all round
    bool playOnActivate = true;
};

// A CPU particle system drawn as soft camera-facing dots. Particles live in world space, so
// a moving emitter leaves a trail.
class ParticleEffect : public Drawable {
public:
    ParticleSettings settings;

    void Play();
    // Stops emitting; live particles fade out unless `clear`.
    void Stop(bool clear = false);
    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still on screen.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    // Recolours the effect (fire arrows of another colour).
    void SetColours(glm::vec4 start, glm::vec4 end);

    void OnActivate() override;
    void OnUpdate() override;
    void Draw(RenderList& list, GraphicsSystem& graphics) override;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float life;
        float size;
    };
    void Emit(int count);
    float Next01();

    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;
    float carry_ = 0.0f;
    bool emitting_ = false;
    uint32_t rng_ = 0;
};

}  // namespace platform
