/*
 * Runs a unit's life on the board and in the fight, using a shared registry of units for cell
 * lookup, target search and saving. Init sets the side and then builds the level's look, driver
 * and stats through ChangeLevel; Release moves, swaps or merges units after a drag. StartFight
 * begins a routine that picks the nearest living opponent and hands over to the derived
 * MoveAndAttack until no opponent remains. The driver's hit moments come back through OnAttack and
 * OnSkill, and TakeDamage ends the routine at 0 hit points.
 */
#include "units/Monster.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Text3D.h"
#include "platform/graphics/VFXPool.h"
#include "platform/graphics/WorldImage.h"
#include "platform/log/Log.h"
#include "player/UserData.h"
#include "records/MonsterIngameData.h"
#include "sheets/MeleeDataSheet.h"
#include "sheets/RangedDataSheet.h"
#include "units/ActionController.h"
#include "units/CellPos.h"
#include "units/IBattleContext.h"

using platform::NextFrame;
using platform::NextPhysicsStep;
using platform::Ref;
using platform::Routine;

// OnCreate appends and OnDestroyed removes, so the order is that of creation; GetMonster returns
// the first match in it. A dying unit stays listed until its object is destroyed, so users that
// want living units must test Hp().
std::vector<Ref<Monster>> Monster::All;

namespace {

MonsterIngameData ToRecord(const Monster& unit) {
    MonsterIngameData record;
    record.type = unit.Type();
    record.level = unit.Level();
    record.xzPos = MyVector2Int(unit.XZCellPos());
    return record;
}

// Raises `top` to the highest world y of the meshes at and below `object` that show when it
// does; the unit may be hidden meanwhile (the capture tool shows one at a time).
void RaiseToMeshTop(const platform::SceneObject& object, float& top) {
    for (const platform::MeshRenderer* part : object.GetComponents<platform::MeshRenderer>()) {
        if (!part->mesh) {
            continue;
        }
        const platform::MeshBounds b = part->mesh->Bounds();
        const glm::mat4 world = part->transform().LocalToWorld();
        // Each bit of the corner number picks max or min on one axis: corner 5 (binary 101) is max
        // x, min y, max z. All eight are transformed because a rotated mesh can have its highest
        // point at any of them.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec4 local((corner & 1) != 0 ? b.max.x : b.min.x,
                                  (corner & 2) != 0 ? b.max.y : b.min.y,
                                  (corner & 4) != 0 ? b.max.z : b.min.z, 1.0f);
            top = std::max(top, (world * local).y);
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i).ActiveSelf()) {
            RaiseToMeshTop(object.Child(i), top);
        }
    }
}

}  // namespace

glm::ivec2 Monster::XZCellPos() const {
    return CellPos::ToXZCellPos(transform().Position());
}

bool Monster::TargetOK() const {
    return target && target->Hp() > 0;
}

// --- Registry -----------------------------------------------------------------------------

Ref<Monster> Monster::GetMonster(glm::ivec2 cell) {
    return GetMonster(cell, nullptr);
}

// Passing a unit as `ignore` lets a dragged unit ask who else is in the cell it is itself standing
// in.
Ref<Monster> Monster::GetMonster(glm::ivec2 cell, const Monster* ignore) {
    for (const Ref<Monster>& unit : All) {
        if (unit && unit.Get() != ignore && unit->XZCellPos() == cell) {
            return unit;
        }
    }
    return nullptr;
}

void Monster::SaveAllMonsterData() {
    UserData::Change([](UserData& data) {
        // The saved list is rebuilt from the registry, so a player unit missing from All also
        // disappears from the save.
        data.units.clear();
        for (const Ref<Monster>& unit : All) {
            if (unit && !unit->IsEnemy()) {
                data.units.push_back(ToRecord(*unit));
            }
        }
    });
}

void Monster::OnCreate() {
    SetActiveRootBar(false);
    All.push_back(Ref<Monster>(this));
}

void Monster::OnDestroyed() {
    std::erase_if(All, [this](const Ref<Monster>& unit) { return unit.Get() == this; });
}

// --- Levels -------------------------------------------------------------------------------

void Monster::Init(int level, bool isEnemy) {
    // The side must be stored before ChangeLevel, which reads it to turn the new look.
    isEnemy_ = isEnemy;
    if (isEnemy && healthBar) {
        healthBar->colour = {1.0f, 0.0f, 0.0f, 1.0f};
    }
    if (sideMarker) {
        sideMarker->colour = isEnemy ? ENEMY_SIDE_COLOUR : PLAYER_SIDE_COLOUR;
    }
    ChangeLevel(level);
}

// A level out of range returns false and leaves the unit as it was. A missing template or driver
// throws after the old look has been given up, so ac_ is then null and level_ still holds the
// previous level.
bool Monster::ChangeLevel(int level) {
    if (level < 0 || static_cast<size_t>(level) >= arrActionControllerPrefab.size()) {
        platform::Log::Error("Max level");
        return false;
    }
    if (ac_) {
        // The old look lingers until the end of the frame; it must not call back meanwhile.
        ac_->monster = nullptr;
        ac_->sceneObject().Destroy();
        ac_ = nullptr;
    }
    const platform::TemplateRef& prefab = arrActionControllerPrefab[static_cast<size_t>(level)];
    if (!prefab) {
        throw std::runtime_error("no driver template for level " + std::to_string(level));
    }
    platform::SceneObject& look = engine().Instantiate(*prefab, &sceneObject());
    auto* driver = look.GetComponent<ActionController>();
    if (driver == nullptr) {
        throw std::runtime_error("driver template \"" + prefab->name +
                                 "\" has no ActionController");
    }
    ac_ = Ref<ActionController>(driver);
    // Levels above SCALE_LEVEL_CAP all share the cap's scale.
    float scale =
        BASE_SCALE + SCALE_PER_LEVEL * static_cast<float>(std::min(level, SCALE_LEVEL_CAP));
    look.transform().SetLocalScale(glm::vec3(scale));
    look.transform().SetLocalRotation(isEnemy_
                                          ? platform::Transform::FromEuler({0.0f, 180.0f, 0.0f})
                                          : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    driver->monster = Ref<Monster>(this);
    level_ = level;
    if (levelText) {
        // Levels count from 0 in the code and from 1 on the label: level 0 reads "1".
        levelText->text = std::to_string(level + 1);
    }
    // Comes after the scale and rotation are set, because the height is measured from the look's
    // meshes in world space.
    PlaceOverhead();
    ApplyStats(level);
    return true;
}

float Monster::LookTop() const {
    if (!ac_) {
        return 0.0f;
    }
    // Starting at the unit's own height keeps the result from going below 0. A unit at y = 1 whose
    // highest corner is at 2.5 gives 1.5.
    float top = transform().Position().y;
    RaiseToMeshTop(ac_->sceneObject(), top);
    return top - transform().Position().y;
}

void Monster::PlaceOverhead() {
    const float top = LookTop() + OVERHEAD_GAP;
    if (rootBar) {
        const float half = healthBar ? healthBar->size.y * 0.5f : 0.0f;
        rootBar->transform().SetLocalPosition({0.0f, top + half, 0.0f});
    }
    if (levelGO) {
        const float half = levelText ? levelText->size * 0.5f : 0.0f;
        levelGO->transform().SetLocalPosition({0.0f, top + half, 0.0f});
    }
}

void Monster::ApplyStats(int level) {
    switch (Type()) {
        case MonsterType::Melee: {
            MeleeDataSheet row = MeleeDataSheet::Get(level);
            damage_ = row.damage;
            maxHp = row.hp;
            break;
        }
        case MonsterType::Ranged: {
            RangedDataSheet row = RangedDataSheet::Get(level);
            damage_ = row.damage;
            maxHp = row.hp;
            break;
        }
        default:
            // Other types keep the damage and hit points they had.
            return;
    }
    // Each successful level change of a melee or ranged unit also refills its hit points.
    hp_ = maxHp;
}

bool Monster::LevelUp() {
    if (!ChangeLevel(level_ + 1)) {
        return false;
    }
    if (levelUpFx) {
        if (platform::VFXPool* pool = platform::VFXPool::Find(engine())) {
            glm::vec3 p = transform().Position();
            // The effect appears at the unit's x and z but at the height its template was authored
            // at.
            pool->Spawn(*levelUpFx.prefab, {p.x, levelUpFx.position.y, p.z}, levelUpFx.rotation);
        }
    }
    IBattleContext* context = IBattleContext::Find(engine());
    if (context != nullptr) {
        context->PlaySound(context->LevelUpSound(), 1.0f);
    }
    // Another saved unit of this kind at this level or above (elsewhere) has been presented.
    glm::ivec2 cell = XZCellPos();
    bool known = false;
    for (const MonsterIngameData& record : UserData::Cache()->units) {
        // The record in this unit's cell is its own entry and must not count. When Release calls
        // this, the list still predates the merge: reaching level 3 shows the popup unless a
        // record of the same type elsewhere has level 3 or more.
        if (record.type == Type() && record.level >= level_ && glm::ivec2(record.xzPos) != cell) {
            known = true;
            break;
        }
    }
    if (!known && context != nullptr) {
        context->ShowNewUnitPopup(Type(), level_);
    }
    return true;
}

// --- Bars, photo and drag -----------------------------------------------------------------

void Monster::SetActiveRootBar(bool value) {
    if (rootBar) {
        rootBar->SetActive(value);
    }
}

void Monster::SetActiveSideMarker(bool value) {
    if (sideMarker) {
        sideMarker->sceneObject().SetActive(value);
    }
}

bool Monster::PrepareToPhoto(int level) {
    try {
        if (!ChangeLevel(level)) {
            return false;
        }
    } catch (const std::exception&) {
        // The picture is taken all the same.
    }
    if (ac_) {
        // Undoes the scale that ChangeLevel derives from the level, so the look is pictured at
        // scale 1.
        ac_->transform().SetLocalScale(glm::vec3(1.0f));
    }
    SetActiveRootBar(false);
    SetActiveSideMarker(false);
    if (levelGO) {
        levelGO->SetActive(false);
    }
    return true;
}

void Monster::MoveByMouse(glm::vec3 position) {
    if (ac_) {
        ac_->SetOutline(true);
    }
    transform().SetPosition(position);
}

// The drop cell decides the outcome. Outside the player's rows the unit goes back; an empty cell
// takes it, centred; a unit of another type or level swaps places with it; an equal one absorbs it
// and gains a level. If that one cannot level up, the dragged unit goes back too.
void Monster::Release(glm::vec3 monsterStartPos) {
    glm::ivec2 cell = XZCellPos();
    if (!CellPos::InMyRange(cell)) {
        transform().SetPosition(monsterStartPos);
    } else {
        bool merged = false;
        Ref<Monster> other = GetMonster(cell, this);
        if (!other) {
            transform().SetPosition(CellPos::ToRealPos(cell));
        } else if (other->Type() != Type() || other->Level() != Level()) {
            // The dragged unit must read the other's position before the other is moved to the
            // drag's start.
            transform().SetPosition(other->transform().Position());
            other->transform().SetPosition(monsterStartPos);
        } else if (other->LevelUp()) {
            merged = true;
            // Removed at once instead of waiting for OnDestroyed, so that the save below does not
            // write the merged unit back.
            std::erase_if(All, [this](const Ref<Monster>& unit) { return unit.Get() == this; });
            sceneObject().Destroy();
        } else {
            transform().SetPosition(monsterStartPos);
        }
        if (!IsEnemy()) {
            SaveAllMonsterData();
            if (merged) {
                if (IBattleContext* context = IBattleContext::Find(engine())) {
                    context->SetCoinAndButton();
                }
            }
        }
    }
    if (ac_) {
        ac_->SetOutline(false);
    }
}

// --- Fight --------------------------------------------------------------------------------

void Monster::StartFight() {
    if (levelGO) {
        levelGO->SetActive(false);
    }
    fightRoutine = StartRoutine(Fight());
}

Routine Monster::Fight() {
    // Staggered start: player melee, player ranged, enemy melee, enemy ranged.
    if (IsEnemy()) {
        // Together with the wait below, player melee starts after 0 frames, player ranged after 1,
        // enemy melee after 2 and enemy ranged after 3.
        co_await NextFrame{};
        co_await NextFrame{};
    }
    if (Type() == MonsterType::Ranged) {
        co_await NextFrame{};
    }
    SetActiveRootBar(true);
    while (true) {
        // The target is chosen afresh whenever MoveAndAttack finishes; finding none means no
        // living opponent is left, and the routine ends.
        target = FindTarget();
        if (!target) {
            if (ac_) {
                ac_->Victory();
            }
            co_return;
        }
        co_await MoveAndAttack();
    }
}

Ref<Monster> Monster::FindTarget() const {
    Ref<Monster> best;
    float bestDistance = 0.0f;
    // Nothing moves during the search: the own position once, not once a candidate.
    const glm::vec3 from = transform().Position();
    for (const Ref<Monster>& unit : All) {
        if (!unit || unit->IsEnemy() == IsEnemy() || unit->Hp() <= 0) {
            continue;
        }
        float d = glm::distance(from, unit->transform().Position());
        // Strictly nearer only: on a tie the one created first stays.
        if (!best || d < bestDistance) {
            best = unit;
            bestDistance = d;
        }
    }
    return best;
}

float Monster::CalDistance(const platform::Component& a, const platform::Component& b) {
    return glm::distance(a.transform().Position(), b.transform().Position());
}

Routine Monster::MoveToTarget() {
    // Tested again on every physics step, since the target can move or die during the wait.
    // TargetOK comes first because it guards the dereference.
    while (TargetOK() && CalDistance(*this, *target) > attackRange) {
        glm::vec3 position = transform().Position();
        glm::vec3 goal = target->transform().Position();
        float step = speed * engine().time().fixedDeltaTime();
        glm::vec3 delta = goal - position;
        float remaining = glm::length(delta);
        // Landing on the goal when it is within one step prevents overshooting, and also avoids
        // dividing by a remaining distance of 0. With a step of 0.04 and 0.03 left, the unit lands
        // exactly on the goal.
        transform().SetPosition(remaining <= step ? goal : position + delta / remaining * step);
        FaceTarget();
        co_await NextPhysicsStep{};
    }
}

void Monster::FaceTarget() {
    if (!ac_ || !target) {
        return;
    }
    glm::vec3 goal = target->transform().Position();
    // Only the look is turned. The unit's own transform keeps its rotation, which the local offset
    // in ShowHitFx relies on.
    platform::Transform& look = ac_->transform();
    glm::vec3 to = goal - look.Position();
    // Standing on the target's spot gives no direction to face.
    if (glm::dot(to, to) > 1e-10f) {
        look.LookAt(goal);
    }
}

void Monster::OnAttack() {
    OnNormalAttack();
    int gain = engine().random().Range(FURY_PER_ATTACK_MIN, FURY_PER_ATTACK_MAX + 1);
    // Saturate: fury never wraps round past the largest value.
    fury_ = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(fury_) + gain, static_cast<int64_t>(MAX_FURY)));
    // Fury stays full until OnSkill clears it at the skill's hit moment, so another attack landing
    // before then asks for the skill again.
    if (fury_ >= MAX_FURY && ac_) {
        ac_->Skill();
    }
}

void Monster::OnSkill() {
    fury_ = 0;
}

void Monster::TakeDamage(int damage) {
    IBattleContext* context = IBattleContext::Find(engine());
    if (hp_ > 0) {
        if (context != nullptr) {
            context->PlaySound(context->GetRandomHitSound(), 0.5f);
        }
        ShowHitFx();
    }
    // Saturating, and never upwards: sheets and overrides are outside data, and a negative
    // damage or hit points near the type's limits must not overflow or heal.
    if (damage > 0) {
        // Comparing before subtracting keeps the result at 0 or above: 30 hit points less 12 leave
        // 18, less 50 leave 0.
        hp_ = hp_ <= damage ? 0 : hp_ - damage;
    }
    // The maxHp test keeps the division valid; 25 of 100 hit points fill a quarter of the bar.
    if (healthBar && healthBar->IsActiveAndEnabled() && maxHp > 0) {
        healthBar->fillAmount = static_cast<float>(hp_) / static_cast<float>(maxHp);
    }
    if (hp_ != 0) {
        return;
    }
    // The fight is stopped before the death is shown, so that its routine cannot start another
    // action over it.
    if (fightRoutine.IsRunning()) {
        StopRoutine(fightRoutine);
    }
    if (ac_) {
        ac_->Die();
    }
    // The body lies a while: without its bar and marker it counts for neither side.
    SetActiveRootBar(false);
    SetActiveSideMarker(false);
    // Until the delay runs out the body is still in All; its 0 hit points are what keep FindTarget
    // from choosing it.
    sceneObject().Destroy(DEAD_BODY_SECONDS);
    if (context != nullptr) {
        // Called last, when the hit points are already 0 and the marker is hidden, so the check
        // sees this unit as fallen.
        context->CheckEndgame();
    }
}

void Monster::ShowHitFx() {
    if (!hitFx) {
        return;
    }
    platform::VFXPool* pool = platform::VFXPool::Find(engine());
    if (pool == nullptr) {
        return;
    }
    // 0.8 above the feet, 0.2 towards the opposing side.
    glm::vec3 at = transform().TransformPoint({0.0f, 0.8f, IsEnemy() ? -0.2f : 0.2f});
    pool->Spawn(*hitFx.prefab, at);
}
