#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/RayTest.h"

namespace platform {
namespace {

// Destroys are deferred to the end of the frame; until then an object on its way out, or
// under one, counts as gone.
bool IsGoing(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o->IsDestroying()) {
            return true;
        }
    }
    return false;
}

bool IsLive(const Collider& c) {
    return c.IsActiveAndEnabled() && !IsGoing(c.sceneObject());
}

const SceneObject& RootOf(const SceneObject& object) {
    const SceneObject* o = &object;
    while (o->Parent() != nullptr) {
        o = o->Parent();
    }
    return *o;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {}

PhysicsSystem::~PhysicsSystem() {
    // Colliders may outlive the system; clearing their pointer keeps their destructors from
    // calling into it.
    for (Collider* c : colliders_) {
        c->system_ = nullptr;
    }
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider.system_ == this) {
        return;
    }
    collider.system_ = this;
    collider.slot_ = colliders_.size();
    collider.sweepPlace_ = Collider::kNoPlace;
    colliders_.push_back(&collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
    if (collider.system_ != this) {
        return;
    }
    size_t slot = collider.slot_;
    // The last collider fills the gap and takes over the slot number, so removal needs no search
    // or shifting but does change the order of colliders_. If the removed collider is itself the
    // last, it is simply popped.
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
    collider.system_ = nullptr;
    // Forgetting its pairs now makes a collider enabled again while overlapping report anew.
    uint64_t id = collider.InstanceId();
    std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; });
}

void PhysicsSystem::OnFixedStep(Engine& /*engine*/) {
    Gather();
    FindOverlaps();
    entered_.clear();
    // Both lists must be sorted by id. With 1-2 and 3-4 now and only 1-2 before, just 3-4 is
    // entered.
    std::set_difference(current_.begin(), current_.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(entered_));
    // The swap has to come before the report: a hook that disables a collider makes Unregister
    // erase its pairs from overlaps_, which must already be this step's list.
    overlaps_.swap(current_);
    if (!entered_.empty()) {
        Report(entered_);
    }
}

void PhysicsSystem::Gather() {
    entries_.clear();
    for (Collider* c : colliders_) {
        if (!IsLive(*c)) {
            c->sweepPlace_ = Collider::kNoPlace;
            continue;
        }
        const SceneObject& object = c->sceneObject();
        Shape shape = c->WorldShape();
        Bounds bounds = BoundsOf(shape);
        entries_.push_back({c, ignoreWithinHierarchy_ ? &RootOf(object) : &object, shape, bounds,
                            c->InstanceId(), c->isTrigger});
    }
}

void PhysicsSystem::FindOverlaps() {
    current_.clear();
    size_t n = entries_.size();
    if (n < 2) {
        return;
    }
    // Sort and sweep along the axis on which the colliders are most spread out.
    glm::vec3 sum(0.0f);
    glm::vec3 sumSq(0.0f);
    for (const Entry& e : entries_) {
        glm::vec3 c = e.bounds.Center();
        sum += c;
        sumSq += c * c;
    }
    glm::vec3 variance = sumSq - sum * sum / static_cast<float>(n);
    int axis = variance.x >= variance.y ? (variance.x >= variance.z ? 0 : 2)
                                        : (variance.y >= variance.z ? 1 : 2);
    Order(axis);
    // Only pairs with a trigger count. A pair is tested from its earlier side in the sweep's
    // order: a trigger looks ahead at everything, anything else at the triggers only, so a
    // crowd of bodies costs nothing among itself.
    triggerOrder_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        if (order_[i].trigger) {
            triggerOrder_.push_back(i);
        }
    }
    size_t nextTrigger = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Entry& a = entries_[order_[i].index];
        const float reach = order_[i].max;
        if (order_[i].trigger) {
            ++nextTrigger;
            for (size_t j = i + 1; j < n && !(order_[j].min > reach); ++j) {
                Consider(a, entries_[order_[j].index]);
            }
        } else {
            for (size_t t = nextTrigger;
                 t < triggerOrder_.size() && !(order_[triggerOrder_[t]].min > reach); ++t) {
                Consider(a, entries_[order_[triggerOrder_[t]].index]);
            }
        }
    }
    std::sort(current_.begin(), current_.end());
}

PhysicsSystem::Key PhysicsSystem::KeyOf(uint32_t index, int axis) const {
    const Entry& e = entries_[index];
    return {e.bounds.min[axis], e.bounds.max[axis], index, e.trigger, e.id};
}

void PhysicsSystem::Order(int axis) {
    const size_t n = entries_.size();
    // Start from the last step's order: the colliders barely move between steps, so an
    // insertion sort has little to do. Newcomers start at the end.
    placed_.assign(lastCount_, kNone);
    order_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        size_t place = entries_[i].collider->sweepPlace_;
        if (place < lastCount_) {
            placed_[place] = i;
        }
    }
    for (uint32_t i : placed_) {
        if (i != kNone) {
            order_.push_back(KeyOf(i, axis));
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (entries_[i].collider->sweepPlace_ >= lastCount_) {
            order_.push_back(KeyOf(i, axis));
        }
    }
    if (order_.size() != n) {
        // Places must be unique; should one ever repeat, start afresh.
        order_.clear();
        for (uint32_t i = 0; i < n; ++i) {
            order_.push_back(KeyOf(i, axis));
        }
        lastAxis_ = -1;
    }
    // Ties go by creation, so the order is the same however it was reached.
    auto before = [](const Key& l, const Key& r) {
        return l.min < r.min || (!(r.min < l.min) && l.id < r.id);
    };
    if (axis != lastAxis_) {
        std::sort(order_.begin(), order_.end(), before);
    } else {
        for (size_t i = 1; i < n; ++i) {
            Key key = order_[i];
            size_t j = i;
            for (; j > 0 && before(key, order_[j - 1]); --j) {
                order_[j] = order_[j - 1];
            }
            order_[j] = key;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        entries_[order_[i].index].collider->sweepPlace_ = i;
    }
    lastCount_ = n;
    lastAxis_ = axis;
}

void PhysicsSystem::Consider(const Entry& a, const Entry& b) {
    if ((!a.trigger && !b.trigger) || a.group == b.group || !a.bounds.Intersects(b.bounds) ||
        !ShapesOverlap(a.shape, b.shape)) {
        return;
    }
    if (a.id < b.id) {
        current_.push_back({a.id, b.id, a.collider, b.collider});
    } else {
        current_.push_back({b.id, a.id, b.collider, a.collider});
    }
}

void PhysicsSystem::Report(const std::vector<Pair>& entered) {
    // Hooks may disable, destroy or create colliders; the refs tell what is still there.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> contacts;
    contacts.reserve(entered.size());
    for (const Pair& p : entered) {
        contacts.emplace_back(Ref<Collider>(p.a), Ref<Collider>(p.b));
    }
    for (auto& [a, b] : contacts) {
        // A collider that went away during an earlier report takes no part in later ones;
        // once a contact is under way both sides hear of it.
        if (!a || !b || !IsLive(*a) || !IsLive(*b)) {
            continue;
        }
        Tell(*a, *b);
        // Hooks run by the first call may have destroyed either collider, so the refs are checked
        // again.
        if (a && b) {
            Tell(*b, *a);
        }
    }
}

void PhysicsSystem::Tell(Collider& receiver, Collider& other) {
    SceneObject& object = receiver.sceneObject();
    // Components added by a hook meanwhile wait for the next contact.
    size_t count = object.ComponentCount();
    // The live count is read on each turn as well, so the index stays in range if a hook shrinks
    // the list.
    for (size_t i = 0; i < count && i < object.ComponentCount(); ++i) {
        if (!IsLive(receiver)) {
            return;
        }
        Component& c = object.ComponentAt(i);
        if (!c.IsActiveAndEnabled()) {
            continue;
        }
        engine_.Guard(c, "OnTriggerEnter", [&c, &other] { c.OnTriggerEnter(other); });
    }
}

std::optional<RaycastHit> PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) const {
    float length = glm::length(direction);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(length > 0.0f) || maxDistance < 0.0f) {
        return std::nullopt;
    }
    glm::vec3 unit = direction / length;
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        if ((c->LayerBit() & layerMask) == 0 || (c->isTrigger && !hitTriggers) || !IsLive(*c)) {
            continue;
        }
        // The best distance so far becomes the limit, so farther shapes drop out. On a tie the
        // collider met first stays.
        float limit = best ? best->distance : maxDistance;
        if (std::optional<float> t = RayDistance(c->WorldShape(), origin, unit, limit)) {
            if (!best || *t < best->distance) {
                best = RaycastHit{c, origin + unit * *t, *t};
            }
        }
    }
    return best;
}

}  // namespace platform
