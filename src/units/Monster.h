#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/routine/Routine.h"
#include "records/MonsterType.h"
#include "units/EffectTemplate.h"

namespace platform {
class MeshRenderer;
class SceneObject;
class Text3D;
class WorldImage;
}  // namespace platform

class ActionController;

// A unit on the battlefield, the player's or the enemy's. Its cell is always derived from
// where it stands; its look is the animation driver of its level, a child object.
class Monster : public platform::Component {
public:
    static constexpr int32_t MAX_FURY = std::numeric_limits<int32_t>::max();
    static constexpr int32_t FURY_PER_ATTACK_MIN = 25;
    static constexpr int32_t FURY_PER_ATTACK_MAX = 40;
    static constexpr float BASE_SCALE = 0.7f;
    static constexpr float SCALE_PER_LEVEL = 0.05f;
    // Scale stops growing at this level.
    static constexpr int32_t SCALE_LEVEL_CAP = 8;
    // A dead unit lies this long before its object goes.
    static constexpr float DEAD_BODY_SECONDS = 10.0f;
    // The level label and the health bar sit this far above the top of the look, so each
    // reads as its own unit's and not the one's behind.
    static constexpr float OVERHEAD_GAP = 0.06f;
    // The side marker under each unit: the armies share their looks.
    static constexpr glm::vec4 PLAYER_SIDE_COLOUR{0.16f, 0.47f, 1.0f, 1.0f};
    static constexpr glm::vec4 ENEMY_SIDE_COLOUR{0.92f, 0.16f, 0.16f, 1.0f};

    // --- Template data --------------------------------------------------------------
    // One driver template per level; the highest level is size() - 1.
    std::vector<platform::TemplateRef> arrActionControllerPrefab;
    platform::Ref<platform::SceneObject> rootBar;
    platform::Ref<platform::WorldImage> healthBar;
    EffectTemplate levelUpFx;
    platform::Ref<platform::SceneObject> levelGO;  // may be absent
    platform::Ref<platform::Text3D> levelText;     // may be absent
    // The disc under the unit, tinted by side; may be absent.
    platform::Ref<platform::MeshRenderer> sideMarker;
    EffectTemplate hitFx;
    float speed = 1.0f;
    float attackRange = 1.0f;

    // Every existing unit, in creation order. Entries of destroyed units read as absent.
    static std::vector<platform::Ref<Monster>> All;

    // --- State ------------------------------------------------------------------------
    int32_t Level() const { return level_; }
    int64_t Hp() const { return hp_; }
    int32_t Damage() const { return damage_; }
    bool IsEnemy() const { return isEnemy_; }
    int32_t Fury() const { return fury_; }
    const platform::Ref<ActionController>& AC() const { return ac_; }
    const platform::Ref<Monster>& Target() const { return target; }
    int64_t MaxHp() const { return maxHp; }

    virtual MonsterType Type() const = 0;
    // The cell under the unit's current world position.
    glm::ivec2 XZCellPos() const;
    // The target is present and alive.
    bool TargetOK() const;

    // --- Registry -----------------------------------------------------------------------
    static platform::Ref<Monster> GetMonster(glm::ivec2 cell);
    static platform::Ref<Monster> GetMonster(glm::ivec2 cell, const Monster* ignore);
    // Rewrites the player's saved army from the player's units on the field.
    static void SaveAllMonsterData();

    // --- Operations ---------------------------------------------------------------------
    virtual void Init(int level, bool isEnemy);
    // ChangeLevel(Level + 1) with the level-up effect, sound and new-unit popup.
    virtual bool LevelUp();
    // Look, scale, facing, label and stats of `level`; false ("Max level") when it does
    // not exist.
    virtual bool ChangeLevel(int level);
    // What this kind does with one target; ends once TargetOK is false.
    virtual platform::Routine MoveAndAttack() = 0;
    // One normal attack and its fury; called at the attack animation's hit moments.
    virtual void OnAttack();
    // The skill's hit moment; resets the fury.
    virtual void OnSkill();

    void SetActiveRootBar(bool value);
    // Poses the unit at `level` for the capture tool, driver at scale 1.
    bool PrepareToPhoto(int level);
    // Drag and drop of a player unit during preparation.
    void MoveByMouse(glm::vec3 position);
    void Release(glm::vec3 monsterStartPos);

    void StartFight();
    void TakeDamage(int damage);

    void OnCreate() override;
    void OnDestroyed() override;

protected:
    virtual void OnNormalAttack() = 0;

    static float CalDistance(const platform::Component& a, const platform::Component& b);
    // Walks towards the target, one step per physics step, until within attackRange.
    platform::Routine MoveToTarget();
    // Turns the driver's object to face the target's position.
    void FaceTarget();

    int64_t maxHp = 0;
    platform::Ref<Monster> target;
    platform::RoutineHandle fightRoutine;

private:
    platform::Routine Fight();
    platform::Ref<Monster> FindTarget() const;
    void ShowHitFx();
    void ApplyStats(int level);
    // Height of the top of the look above the unit's feet, from its meshes.
    float LookTop() const;
    // Puts the label and the bar just above the look's head.
    void PlaceOverhead();
    void SetActiveSideMarker(bool value);

    int32_t level_ = 0;
    int64_t hp_ = 0;
    int32_t damage_ = 0;
    bool isEnemy_ = false;
    int32_t fury_ = 0;
    platform::Ref<ActionController> ac_;
};
