/*
 * Turns the track paths of a controller's clips into bound scene objects and moves sampled poses
 * onto them. Build gives each distinct path one part index; Resolve, RetryMissing and Repair
 * attach objects to those parts through Bind; Sample then fills one pose per part, and Write
 * applies it. The rest pose and the written channel bits of each part tie these together: Sample
 * starts from rest, and Write returns to rest what it no longer animates. Build has to come first,
 * because the other steps index by the tables it lays out.
 */
#include "platform/animation/AnimatorBindings.h"

#include <cmath>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

// The root itself counts as under the root, so a part bound to the animator's own object is not
// dropped as moved away.
bool IsUnder(const SceneObject& part, const SceneObject& root) {
    return &part == &root || part.IsDescendantOf(root);
}

}  // namespace

void AnimatorBindings::Build(const AnimatorController& controller) {
    parts_.clear();
    stateTracks_.assign(controller.StateCount(), {});
    stateChannels_.assign(controller.StateCount(), {});
    resolved_ = false;
    repaired_ = false;
    sharesParts_ = false;
    skipped_ = 0;
    for (size_t s = 0; s < controller.StateCount(); ++s) {
        const AnimatorState& state = controller.State(static_cast<int>(s));
        if (!state.clip) {
            continue;
        }
        // Parts are shared across states by path. If state 0 has tracks A and B and state 1 has B
        // and C, the parts are A, B, C and the maps are {0, 1} and {1, 2}.
        for (const PartTrack& track : state.clip->Tracks()) {
            int index = -1;
            for (size_t p = 0; p < parts_.size(); ++p) {
                if (parts_[p].path == track.path) {
                    index = static_cast<int>(p);
                    break;
                }
            }
            if (index < 0) {
                index = static_cast<int>(parts_.size());
                parts_.push_back(Part{track.path, {}, false, {}, 0});
            }
            stateTracks_[s].push_back(index);
        }
    }
    // A second pass, because each channel table needs one entry per part and the part count is
    // final only once every state's tracks have been seen.
    for (size_t s = 0; s < controller.StateCount(); ++s) {
        std::vector<uint8_t>& channels = stateChannels_[s];
        channels.assign(parts_.size(), 0);
        const AnimatorState& state = controller.State(static_cast<int>(s));
        if (!state.clip) {
            continue;
        }
        for (size_t i = 0; i < stateTracks_[s].size(); ++i) {
            const PartTrack& track = state.clip->Tracks()[i];
            uint8_t& c = channels[static_cast<size_t>(stateTracks_[s][i])];
            c |= track.position.Empty() ? 0 : POSITION;
            c |= track.rotation.Empty() ? 0 : ROTATION;
            c |= track.scale.Empty() ? 0 : SCALE;
        }
    }
}

void AnimatorBindings::SettleDeferred() {
    if (deferred_ != nullptr) {
        deferred_->Settle();
    }
}

void AnimatorBindings::Carry(SceneObject& target) {
    if (deferred_ == nullptr) {
        return;
    }
    Transform& t = target.transform();
    const std::shared_ptr<DeferredWrite>& carried = t.GetDeferredWrite();
    // An orphaned writer may be replaced, but a live one of another animator stays. The sharing
    // flag then holds until the next Build.
    if (carried == nullptr || carried == deferred_ || carried->Orphaned()) {
        t.SetDeferredWrite(deferred_);
    } else {
        sharesParts_ = true;
    }
}

void AnimatorBindings::Bind(Part& part, SceneObject& root) {
    SceneObject* found = root.FindPath(part.path);
    SceneObject* old = part.target.Get();
    // Clearing the flag here makes the next Repair scan the parts again, even if the hierarchy
    // version has not changed.
    if (old != found || found == nullptr) {
        repaired_ = false;
    }
    if (old != found) {
        // A pose put off belongs to the parts as they were bound.
        SettleDeferred();
        // Unhooks the old object only while it still carries this writer; one set by another
        // animator is left alone.
        if (old != nullptr && old->transform().GetDeferredWrite() == deferred_) {
            old->transform().SetDeferredWrite(nullptr);
        }
    }
    part.missing = found == nullptr;
    if (found == nullptr) {
        part.target.Reset();
        return;
    }
    if (old != found) {
        // A new object: its pose now is the pose to come back to.
        Carry(*found);
        const Transform& t = found->transform();
        part.rest = Pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale(), 0};
        // Nothing has been written to this object yet, so no channel of it may be released by the
        // next Write.
        part.written = 0;
        part.target = found->ref();
    }
}

void AnimatorBindings::Resolve(SceneObject& root) {
    for (Part& part : parts_) {
        Bind(part, root);
    }
    resolved_ = true;
}

// Repair passes over missing parts, so a part that turns up later is picked up here or by a full
// Resolve.
void AnimatorBindings::RetryMissing(SceneObject& root) {
    for (Part& part : parts_) {
        if (part.missing) {
            Bind(part, root);
        }
    }
}

void AnimatorBindings::Repair(SceneObject& root) {
    if (!resolved_) {
        Resolve(root);
        return;
    }
    // Parts only go missing, die or move away when the hierarchy under the root changes.
    const uint64_t version = root.SubtreeVersion();
    if (repaired_ && version == repairedAt_) {
        return;
    }
    repaired_ = true;
    for (Part& part : parts_) {
        if (part.missing) {
            continue;
        }
        SceneObject* target = part.target.Get();
        if (target == nullptr || target->IsDestroying() || !IsUnder(*target, root)) {
            // Settled while the old object is still bound, so the put-off pose lands there. The
            // writer is unhooked here too, since after the reset Bind no longer sees an old
            // object.
            SettleDeferred();
            if (target != nullptr && target->transform().GetDeferredWrite() == deferred_) {
                target->transform().SetDeferredWrite(nullptr);
            }
            part.target.Reset();
            Bind(part, root);
        }
    }
    // The version is recorded only if no Bind cleared the flag during the scan; otherwise the next
    // call scans once more.
    if (repaired_) {
        repairedAt_ = version;
    }
}

void AnimatorBindings::Sample(const AnimatorController& controller, int state, double clipTime,
                              std::vector<Pose>& out) const {
    out.resize(parts_.size());
    for (size_t p = 0; p < parts_.size(); ++p) {
        // Unanimated channels carry real rest values, not zeros, so a cross-fade to a state
        // without that channel blends towards rest.
        out[p] = parts_[p].rest;
        out[p].channels = 0;
    }
    const AnimatorState& s = controller.State(state);
    if (!s.clip) {
        return;
    }
    const AnimationClip& clip = *s.clip;
    double length = clip.Length();
    // With a length of 2 and a clip time of 5.5, a looping state samples at 1.5 and any other
    // holds the end at 2. Wrapping in double before narrowing to float keeps precision after long
    // play.
    double t = s.Loops() ? std::fmod(clipTime, length) : std::min(clipTime, length);
    float at = static_cast<float>(t);
    const std::vector<int>& map = stateTracks_[static_cast<size_t>(state)];
    for (size_t i = 0; i < map.size(); ++i) {
        const PartTrack& track = clip.Tracks()[i];
        Pose& pose = out[static_cast<size_t>(map[i])];
        if (!track.position.Empty()) {
            pose.position = track.position.Evaluate(at);
            pose.channels |= POSITION;
        }
        if (!track.rotation.Empty()) {
            pose.rotation = track.rotation.Evaluate(at);
            pose.channels |= ROTATION;
        }
        if (!track.scale.Empty()) {
            pose.scale = track.scale.Evaluate(at);
            pose.channels |= SCALE;
        }
    }
}

void AnimatorBindings::Write(const std::vector<Pose>& a, const std::vector<Pose>* b, float weight) {
    // The parts' transforms would settle it half-way through this write.
    SettleDeferred();
    // Bit n stands for state n: 5 means states 0 and 2 were skipped. Their channels count as
    // written, so those the new pose lacks are released below. The shifting leaves the mask at 0.
    for (size_t state = 0; skipped_ != 0; ++state, skipped_ >>= 1) {
        if (skipped_ & 1) {
            const std::vector<uint8_t>& channels = stateChannels_[state];
            for (size_t p = 0; p < parts_.size(); ++p) {
                parts_[p].written |= channels[p];
            }
        }
    }
    for (size_t p = 0; p < parts_.size() && p < a.size(); ++p) {
        Part& part = parts_[p];
        SceneObject* target = part.target.Get();
        if (target == nullptr) {
            continue;
        }
        Pose pose = a[p];
        if (b != nullptr && p < b->size()) {
            const Pose& to = (*b)[p];
            pose.position = glm::mix(pose.position, to.position, weight);
            pose.rotation = glm::slerp(pose.rotation, to.rotation, weight);
            pose.scale = glm::mix(pose.scale, to.scale, weight);
            // A channel animated on either side is written. At weight 0.25, a position x of 4
            // fading to a rest of 0 gives 3.
            pose.channels |= to.channels;
        }
        // Channels let go of this frame return to rest once and are then left to others.
        uint8_t released = part.written & static_cast<uint8_t>(~pose.channels);
        Transform& t = target->transform();
        if (pose.channels & POSITION) {
            t.SetLocalPosition(pose.position);
        } else if (released & POSITION) {
            t.SetLocalPosition(part.rest.position);
        }
        if (pose.channels & ROTATION) {
            t.SetLocalRotation(pose.rotation);
        } else if (released & ROTATION) {
            t.SetLocalRotation(part.rest.rotation);
        }
        if (pose.channels & SCALE) {
            t.SetLocalScale(pose.scale);
        } else if (released & SCALE) {
            t.SetLocalScale(part.rest.scale);
        }
        // Replaced, not added to. If written was 3 and the pose has 1, rotation (2) goes to rest
        // now, and storing 1 leaves it alone next time.
        part.written = pose.channels;
    }
}

// Bits add up over several skips until a Write uses them: state 3 fading to 5 sets 8 and 32.
// Indices must stay below 64, the limit CanDefer checks.
void AnimatorBindings::Skip(int state, int next) {
    skipped_ |= uint64_t{1} << state;
    if (next >= 0) {
        skipped_ |= uint64_t{1} << next;
    }
}

// Blank poses animate no channel, so Write treats everything written or skipped as released. Their
// default values never reach a transform.
void AnimatorBindings::ReleaseAll() {
    std::vector<Pose> none(parts_.size());
    Write(none, nullptr, 0.0f);
}

SceneObject* AnimatorBindings::Target(const std::string& path) const {
    for (const Part& part : parts_) {
        if (part.path == path) {
            return part.target.Get();
        }
    }
    return nullptr;
}

}  // namespace platform
