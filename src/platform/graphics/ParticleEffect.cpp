/*
 * Simulates short-lived particles on the CPU and queues each as a dot. Play resets the clock and
 * emits a burst; OnUpdate then adds particles by rate, repeats or ends the emission, moves the
 * live ones and drops the expired. Draw works out size and colour from age, so no particle stores
 * them. Stopping the emission leaves the live particles to run out unless they are cleared.
 */
#include "platform/graphics/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/render/RenderList.h"

namespace platform {

float ParticleEffect::Next01() {
    // xorshift: cheap, and keeps effects off the game's seeded generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits fit a float exactly; both 0 and 1 can come out.
    return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleEffect::OnActivate() {
    Drawable::OnActivate();
    // Xorshift never leaves zero, so the seed is forced odd. A later activation carries on the
    // same sequence.
    if (rng_ == 0) {
        rng_ = static_cast<uint32_t>(InstanceId() * 2654435761u) | 1u;
    }
    if (settings.playOnActivate) {
        Play();
    }
}

void ParticleEffect::Play() {
    particles_.clear();
    elapsed_ = 0.0f;
    carry_ = 0.0f;
    emitting_ = true;
    Emit(settings.burst);
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        particles_.clear();
    }
}

// Draw reads the colours from the settings, so live particles change too.
void ParticleEffect::SetColours(glm::vec4 start, glm::vec4 end) {
    settings.startColour = start;
    settings.endColour = end;
}

void ParticleEffect::Emit(int count) {
    // Only the particles are skipped: the emission clock still runs and ends as usual.
    if (Graphics() != nullptr && Graphics()->NeverDrawn()) {
        return;
    }
    const ParticleSettings& s = settings;
    glm::vec3 origin = transform().Position();
    glm::vec3 axis = glm::normalize(transform().TransformDirection(s.direction));
    // A helper nearly parallel to the axis would give a cross product near zero, which cannot be
    // normalised.
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    glm::vec3 v = glm::cross(axis, u);
    // z below runs from 1 down to this cosine: 60 degrees gives 1 to 0.5, 180 gives 1 to -1, the
    // whole sphere.
    float cosSpread = std::cos(glm::radians(std::clamp(s.spread, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        // Uniform direction inside the cone around the axis.
        float z = 1.0f - Next01() * (1.0f - cosSpread);
        float phi = Next01() * glm::two_pi<float>();
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        glm::vec3 dir = axis * z + u * (r * std::cos(phi)) + v * (r * std::sin(phi));
        Particle p;
        p.position = origin + dir * (s.spawnRadius * Next01());
        p.velocity = dir * glm::mix(s.speed.x, s.speed.y, Next01());
        p.age = 0.0f;
        // The floor keeps Draw's division by life away from zero.
        p.life = std::max(0.05f, glm::mix(s.lifetime.x, s.lifetime.y, Next01()));
        p.size = glm::mix(s.startSize.x, s.startSize.y, Next01());
        particles_.push_back(p);
    }
}

void ParticleEffect::OnUpdate() {
    float dt = engine().time().deltaTime();
    if (dt <= 0.0f) {
        return;
    }
    const ParticleSettings& s = settings;
    if (emitting_) {
        elapsed_ += dt;
        if (s.rate > 0.0f) {
            // Fractions carry over between frames: a rate of 20 at 0.016 s adds 0.32, so the
            // fourth frame reaches 1.28, emits one and keeps 0.28.
            carry_ += s.rate * dt;
            int n = static_cast<int>(carry_);
            carry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (elapsed_ >= s.duration) {
            if (s.loop) {
                elapsed_ = 0.0f;
                Emit(s.burst);
            } else {
                emitting_ = false;
            }
        }
    }
    // Exponential decay makes drag independent of the frame rate: 1.5 leaves about 22% of the
    // speed after a second, however many frames that took.
    float damping = std::exp(-s.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * damping + s.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEffect::Draw(RenderList& list, GraphicsSystem&) {
    float scale = transform().LossyScale().x;
    for (const Particle& p : particles_) {
        float t = p.age / p.life;
        glm::vec4 c = glm::mix(settings.startColour, settings.endColour, t);
        float size = p.size * glm::mix(1.0f, settings.endSize, t) * scale;
        list.AddParticle(p.position, size, c);
    }
}

}  // namespace platform
