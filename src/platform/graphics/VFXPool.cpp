/*
 * Recycles spawned effect objects by template name. Spawn takes a live object from that name's
 * free list or instantiates one under the pool's own object, then records it in inUse_. OnUpdate
 * deactivates objects that have played and moves them back to the free list they belong to.
 */
#include "platform/graphics/VFXPool.h"

#include "platform/core/Engine.h"
#include "platform/graphics/ParticleEffect.h"

namespace platform {

SceneObject& VFXPool::Spawn(const Template& effect, glm::vec3 position, glm::quat rotation) {
    SceneObject* obj = nullptr;
    auto& free = free_[effect.name];
    // A Ref whose object is gone yields null and is dropped here, so the loop ends with a live
    // object or an empty list.
    while (!free.empty() && obj == nullptr) {
        obj = free.back().Get();
        free.pop_back();
    }
    if (obj != nullptr) {
        obj->transform().SetPosition(position);
        obj->transform().SetRotation(rotation);
        // Reactivating replays its effects.
        obj->SetActive(true);
    } else {
        obj = &engine().Instantiate(effect, position, rotation, &sceneObject());
    }
    Entry entry{effect.name, obj->ref(), engine().time().time(), {}};
    for (ParticleEffect* p : obj->GetComponentsInChildren<ParticleEffect>()) {
        entry.effects.emplace_back(p);
    }
    inUse_.push_back(std::move(entry));
    return *obj;
}

size_t VFXPool::Pooled() const {
    size_t n = 0;
    for (const auto& [name, list] : free_) {
        n += list.size();
    }
    return n;
}

// Without particle effects only time decides: spawned at 10.0 with maxLifetime 3, an object is
// done from 13.0. Otherwise one live effect keeps it in use, and a null Ref counts as finished.
bool VFXPool::HasPlayed(const Entry& e) const {
    if (e.effects.empty()) {
        return engine().time().time() - e.spawnedAt >= maxLifetime;
    }
    for (const Ref<ParticleEffect>& p : e.effects) {
        if (p && p->IsAlive()) {
            return false;
        }
    }
    return true;
}

void VFXPool::OnUpdate() {
    // The index moves on only when an entry stays, because erase shifts the next entry into slot
    // i.
    for (size_t i = 0; i < inUse_.size();) {
        Entry& e = inUse_[i];
        if (!e.object || e.object->IsDestroying()) {
            inUse_.erase(inUse_.begin() + static_cast<long>(i));
            continue;
        }
        if (HasPlayed(e)) {
            e.object->SetActive(false);
            // Must come before the erase, since e refers into inUse_.
            free_[e.templateName].push_back(e.object);
            inUse_.erase(inUse_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

VFXPool* VFXPool::Find(const Engine& engine) {
    return engine.FindFirstComponent<VFXPool>();
}

}  // namespace platform
