/*
 * Rebuilds the shared static state and a small battle scene for each test, then offers two
 * read-only probes into a unit's animator. Sheets are installed in the constructor, ahead of any
 * `Spawn` call.
 */
#include "UnitScene.h"

#include "platform/animation/Animator.h"
#include "player/UserData.h"
#include "sheets/MeleeDataSheet.h"
#include "sheets/RangedDataSheet.h"
#include "units/ActionController.h"

UnitScene::UnitScene() {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    UserData::ResetCache();
    // This list is static and outlives a fixture, so entries left by an earlier test would carry
    // over.
    Monster::All.clear();
    auto melee = std::make_shared<MeleeDataSheet::Dictionary>();
    auto ranged = std::make_shared<RangedDataSheet::Dictionary>();
    // Rows run from 0 to 13; row 3, for example, gets melee hp 160 and damage 25.
    for (int level = 0; level < SHEET_LEVELS; ++level) {
        (*melee)[level] = MeleeDataSheet{level, Tabulix::EncryptedLong(MeleeHp(level)),
                                         Tabulix::EncryptedInt(MeleeDamage(level))};
        (*ranged)[level] = RangedDataSheet{level, Tabulix::EncryptedLong(RangedHp(level)),
                                           Tabulix::EncryptedInt(RangedDamage(level))};
    }
    MeleeDataSheet::SetDictionary(melee);
    RangedDataSheet::SetDictionary(ranged);

    driver.engine().CreateScene("battle");
    platform::SceneObject& services = driver.engine().CreateObject("Services");
    context = &services.AddComponent<FakeBattleContext>();
    pool = &driver.engine().CreateObject(platform::VFXPool::NAME).AddComponent<platform::VFXPool>();
}

UnitScene::~UnitScene() {
    // Runs before the members and the `StoreFixture` base are destroyed.
    UserData::ResetCache();
}

int UnitScene::Stage(const Monster& unit) {
    auto* animator = unit.AC()->GetComponent<platform::Animator>();
    // -1 marks a missing animator, keeping it distinct from stage 0.
    return animator == nullptr ? -1 : animator->GetInteger("stage");
}

std::string UnitScene::StateName(const Monster& unit) {
    // Unlike `Stage`, this lookup also covers child objects.
    auto* animator = unit.AC()->sceneObject().GetComponentInChildren<platform::Animator>(true);
    return animator == nullptr ? "" : animator->GetCurrentAnimatorStateInfo().name;
}
