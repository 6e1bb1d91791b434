// What tells the units on a full board apart: the level label and health bar over each head,
// and the side's disc under each unit.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "GameSceneFixture.h"
#include "battle/Cell.h"
#include "looks/LooksFixture.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Text3D.h"
#include "platform/graphics/WorldImage.h"
#include "units/ActionController.h"

namespace {

// Fills both halves of the board, then measures each unit's health bar, level label and ground
// disc against that unit's own meshes and feet. StartFullBoard has to run first in a test, because
// the other helpers read the units it places and the main camera. Overhead marks are checked in
// world units above the feet and again as projected screen points, since a mark at the right
// height can still look like a neighbour's from the camera's angle. The second test covers the
// side colours and which marks stay visible once the enemies are dead.
class UnitMarkingsTest : public GameSceneFixture {
protected:
    // Both halves full, kinds and levels mixed so that short and tall looks stand side by
    // side; the enemy levels run the other way round.
    void StartFullBoard() {
        UserData saved;
        int i = 0;
        for (glm::ivec2 c : Cell::AllMyPos()) {
            // As i runs from 0 to 14, (i * 5) % 14 gives 0, 5, 10, 1, 6 and so on. 5 and 14 share
            // no factor, so levels 0 to 13 each turn up once before i = 14 starts again at 0.
            saved.units.push_back({i % 3 == 0 ? MonsterType::Ranged : MonsterType::Melee,
                                   (i * 5) % 14, MyVector2Int(c.x, c.y)});
            ++i;
        }
        Start(saved);
        for (glm::ivec2 c : Cell::AllEnemyPos()) {
            // A cell that is already taken after Start keeps its unit, which holds the side at one
            // unit per cell. i carries on from the player loop: at i = 15 the level is 13 - 45 %
            // 14 = 10.
            if (!UnitAt(c)) {
                game().SpawnMonster(i % 2 == 0 ? MonsterType::Ranged : MonsterType::Melee, c,
                                    13 - (i * 3) % 14, true);
            }
            ++i;
        }
        driver->Step(2);
        // The loops in the tests would pass without checking anything on an empty board, so the
        // counts are pinned here.
        ASSERT_EQ(Units(false).size(), 15u);
        ASSERT_EQ(Units(true).size(), 15u);
    }

    // Top of the unit's look above its feet, measured from the look's meshes.
    static float HeadTop(const Monster& unit) {
        // Subtracting the feet makes this a height, comparable with the bar and label heights,
        // which have the feet subtracted too.
        return looks_test::WorldBounds(unit.AC()->sceneObject()).max.y -
               unit.transform().Position().y;
    }

    struct ScreenRect {
        glm::vec2 min;
        glm::vec2 max;
        bool Overlaps(const ScreenRect& o) const {
            // The comparisons are strict, so rectangles that merely share an edge do not overlap:
            // x ranges 0..10 and 10..20 count as apart.
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
    };

    // A camera-facing rectangle of `size` world units centred at `centre`, on the screen.
    ScreenRect OnScreen(glm::vec3 centre, glm::vec2 size) {
        platform::Camera& camera = *platform::Camera::Main(engine());
        // Half extents along the camera's own axes: a width of 0.75 reaches 0.375 to each side of
        // the centre.
        const glm::vec3 right = camera.transform().Right() * size.x * 0.5f;
        const glm::vec3 up = camera.transform().Up() * size.y * 0.5f;
        // The bounds start inside out, so the first corner replaces both; the result is the
        // upright box round the four projected corners.
        ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (glm::vec3 corner :
             {centre - right - up, centre - right + up, centre + right - up, centre + right + up}) {
            const glm::vec3 s = camera.WorldToScreenPoint(corner).value();
            r.min = glm::min(r.min, glm::vec2(s));
            r.max = glm::max(r.max, glm::vec2(s));
        }
        return r;
    }

    glm::vec2 ScreenPoint(glm::vec3 world) {
        return glm::vec2(platform::Camera::Main(engine())->WorldToScreenPoint(world).value());
    }

    std::vector<platform::Ref<Monster>> All() const {
        std::vector<platform::Ref<Monster>> out = Units(false);
        for (const platform::Ref<Monster>& u : Units(true)) {
            out.push_back(u);
        }
        return out;
    }
};

TEST_F(UnitMarkingsTest, LabelAndBarSitJustAboveTheirOwnUnitsHead) {
    StartFullBoard();
    const std::vector<platform::Ref<Monster>> units = All();
    for (const platform::Ref<Monster>& u : units) {
        const float head = HeadTop(*u);
        const glm::vec3 feet = u->transform().Position();
        const glm::vec3 bar = u->rootBar->transform().Position();
        const glm::vec3 label = u->levelGO->transform().Position();
        // The centre less half the height gives the lower edge. For a head 1.2 above the feet,
        // that edge must lie between 1.2 and 1.35.
        const float barBottom = bar.y - feet.y - u->healthBar->size.y * 0.5f;
        const float labelBottom = label.y - feet.y - u->levelText->size * 0.5f;
        SCOPED_TRACE(u->sceneObject().Name() + " level " + std::to_string(u->Level()));
        EXPECT_GT(barBottom, head);
        EXPECT_LT(barBottom, head + 0.15f) << "the bar floats off the head";
        EXPECT_GT(labelBottom, head);
        EXPECT_LT(labelBottom, head + 0.15f) << "the label floats off the head";
        EXPECT_NEAR(glm::distance(glm::vec2(bar.x, bar.z), glm::vec2(feet.x, feet.z)), 0.0f, 1e-4f);
        // Neighbours stand one cell apart; each bar keeps a clear gap to theirs.
        EXPECT_LE(u->healthBar->size.x, 0.75f);
        EXPECT_LE(u->levelText->size, 0.4f);
    }
    // On the screen each bar and label is nearest to its own unit's head, and no two bars
    // overlap.
    for (size_t i = 0; i < units.size(); ++i) {
        const Monster& u = *units[i];
        SCOPED_TRACE(u.sceneObject().Name() + " at " + std::to_string(u.XZCellPos().x) + "," +
                     std::to_string(u.XZCellPos().y));
        for (const glm::vec3 overhead :
             {u.rootBar->transform().Position(), u.levelGO->transform().Position()}) {
            const glm::vec2 mark = ScreenPoint(overhead);
            size_t nearest = 0;
            float best = 1e30f;
            // The unit's own head competes with all the others, so the search has to come back
            // with i itself.
            for (size_t j = 0; j < units.size(); ++j) {
                glm::vec3 head = units[j]->transform().Position();
                head.y += HeadTop(*units[j]);
                const float d = glm::distance(ScreenPoint(head), mark);
                if (d < best) {
                    best = d;
                    nearest = j;
                }
            }
            EXPECT_EQ(nearest, i) << "nearest head is " << units[nearest]->sceneObject().Name()
                                  << " at " << units[nearest]->XZCellPos().x << ","
                                  << units[nearest]->XZCellPos().y;
        }
        const ScreenRect bar = OnScreen(u.rootBar->transform().Position(), u.healthBar->size);
        // Starting at i + 1 compares each pair once and never a bar with itself.
        for (size_t j = i + 1; j < units.size(); ++j) {
            const Monster& v = *units[j];
            EXPECT_FALSE(
                bar.Overlaps(OnScreen(v.rootBar->transform().Position(), v.healthBar->size)))
                << "with the bar of the unit at " << v.XZCellPos().x << "," << v.XZCellPos().y;
        }
    }
}

TEST_F(UnitMarkingsTest, EachSideWearsItsColourUnderFootAndOnItsBars) {
    StartFullBoard();
    // The 0.4 margin makes the two tests exclude each other: (0.2, 0.5, 1.0) is blue because 1.0 >
    // 0.6. The red test also compares green, so a yellow such as (1.0, 0.8, 0.1) fails it.
    auto blue = [](glm::vec4 c) { return c.b > 0.8f && c.b > c.r + 0.4f; };
    auto red = [](glm::vec4 c) { return c.r > 0.8f && c.r > c.b + 0.4f && c.r > c.g + 0.4f; };
    for (const platform::Ref<Monster>& u : All()) {
        SCOPED_TRACE(u->sceneObject().Name() + (u->IsEnemy() ? " enemy" : " player"));
        ASSERT_TRUE(u->sideMarker);
        EXPECT_TRUE(u->sideMarker->sceneObject().ActiveInHierarchy());
        // Comparing with the side checks both directions: a player's disc must be blue and, on the
        // next line, must not be red.
        EXPECT_EQ(blue(u->sideMarker->colour), !u->IsEnemy());
        EXPECT_EQ(red(u->sideMarker->colour), u->IsEnemy());
        EXPECT_EQ(blue(u->healthBar->colour), !u->IsEnemy());
        EXPECT_EQ(red(u->healthBar->colour), u->IsEnemy());
        // On the ground under the unit, inside its cell.
        const looks_test::Box3 disc = looks_test::WorldBounds(u->sideMarker->sceneObject());
        const glm::vec3 feet = u->transform().Position();
        EXPECT_LT(disc.max.y - feet.y, 0.05f);
        EXPECT_GT(disc.min.y - feet.y, -0.01f) << "under the field";
        // Cells are one unit wide, so a centred disc of 0.95 still leaves 0.025 free on each side.
        EXPECT_LE(disc.max.x - disc.min.x, 0.95f);
        EXPECT_NEAR((disc.min.x + disc.max.x) * 0.5f, feet.x, 1e-3f);
        EXPECT_NEAR((disc.min.z + disc.max.z) * 0.5f, feet.z, 1e-3f);
    }

    // The dead lie without bar or marker; the survivors keep both.
    game().StartFight();
    StepSeconds(0.2);
    KillAll(true);
    StepSeconds(0.5);
    // The units are fetched afresh, since the list from the first loop was read before the kill.
    for (const platform::Ref<Monster>& u : All()) {
        SCOPED_TRACE(u->sceneObject().Name() + (u->IsEnemy() ? " enemy" : " player"));
        EXPECT_EQ(u->sideMarker->sceneObject().ActiveInHierarchy(), !u->IsEnemy());
        EXPECT_EQ(u->rootBar->ActiveInHierarchy(), !u->IsEnemy());
    }
}

}  // namespace
