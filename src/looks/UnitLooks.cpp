/*
 * Holds the recipes for the unit figures and turns a kind and level into a finished look. Each
 * recipe picks a body build and a palette, constructs a Figure from them and adds pieces such as
 * hats and weapons. Make checks the range through CardName, runs the recipe from the table of that
 * kind, scales the model by level and derives the rig flags from the build, the level and the
 * finished parts. The name and recipe tables are parallel arrays indexed by level, so they have to
 * be edited together.
 */
#include "looks/UnitLooks.h"

#include <array>
#include <stdexcept>

#include "looks/Figure.h"
#include "looks/LookCatalog.h"
#include "looks/PartNames.h"

namespace looks {
namespace {

// The index is the level and must match MELEE below. A list that is too long does not compile, but
// one that is too short leaves null names at the end.
constexpr std::array<const char*, UnitLooks::LEVELS> MELEE_NAMES{
    "Blue",       "Green Root",     "Orange Warrior",  "Black Slender",
    "Pink Skirt", "Yellow Arms",    "Hammer Ninja",    "Yellow King",
    "Cyan Root",  "Purple Warrior", "Captain Slender", "Pale Skirt",
    "Cyan Arms",  "Sword Ninja"};
// Same order as RANGED below, under the same rule.
constexpr std::array<const char*, UnitLooks::LEVELS> RANGED_NAMES{
    "Cat Archer",  "Frog Mage", "Red Boss",     "Raven",         "Hidden",
    "Ruby Archer", "Duck",      "Cat Bow",      "Frog Sorcerer", "Green Boss",
    "White Raven", "Hiding",    "Smily Archer", "Blue Duck"};

// Colours that several recipes share; changing one repaints every figure that uses it.
const glm::vec4 SKIN = Rgb(0xffd9b8);
const glm::vec4 GOLD = Rgb(0xffcf3a);
const glm::vec4 STEEL = Rgb(0xdde6ef);
const glm::vec4 WOOD = Rgb(0x9a643c);
const glm::vec4 WHITE = Rgb(0xffffff);
const glm::vec4 INK = Rgb(0x1d1a24);

// Six arguments of one type: swapping two still compiles and only shows as wrongly coloured limbs.
// Fields not named here, such as the eyes and cheeks, keep their defaults, and a recipe can change
// them on the result.
FigurePalette Paint(glm::vec4 body, glm::vec4 head, glm::vec4 arms, glm::vec4 hands, glm::vec4 legs,
                    glm::vec4 feet) {
    return {.body = body, .head = head, .arms = arms, .hands = hands, .legs = legs, .feet = feet};
}

// A palette of one colour, shaded for the limbs.
FigurePalette Mono(glm::vec4 base, glm::vec4 light) {
    // The fourth factor is 1 so that the alpha is not darkened too. Legs get 0.78 of the base and
    // feet 0.78 * 0.8 = 0.624: a red of 63 becomes about 49 and then 39.
    const glm::vec4 dark = base * glm::vec4(0.78f, 0.78f, 0.78f, 1.0f);
    return Paint(base, light, base, light, dark, dark * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
}

// `longReach` is more than a proportion: Make copies it into the rig. It has to agree with
// IsLongHandLook, which picks the same looks by kind and level.
FigureBuild Slender() {
    return {.legLength = 0.36f,
            .legWidth = 0.1f,
            .bodyWidth = 0.3f,
            .bodyHeight = 0.38f,
            .bodyDepth = 0.22f,
            .head = 0.34f,
            .armLength = 0.5f,
            .armWidth = 0.085f,
            .longReach = true};
}

// Short, thick arms: 0.28 long and 0.16 wide, against 0.5 and 0.085 for the slender build. Both
// flags keep their defaults.
FigureBuild Brawler() {
    return {.legLength = 0.22f,
            .legWidth = 0.15f,
            .bodyWidth = 0.46f,
            .bodyHeight = 0.32f,
            .bodyDepth = 0.32f,
            .head = 0.44f,
            .armLength = 0.28f,
            .armWidth = 0.16f};
}

// The default body with the ranged flag, which Make passes on to the rig. Every ranged recipe
// starts from this build, directly or through Bird.
FigureBuild Shooter() {
    FigureBuild b;
    b.ranged = true;
    return b;
}

// A slender figure reaches forward with both long arms.
void SlenderPose(Figure& f) {
    // Turns the left arm only. A negative angle about x swings an arm that hangs along -y towards
    // +z: at 72 degrees about 0.95 of its length points forward and 0.31 still points down.
    f.Part(PART_ARM_L).rotation = {-72.0f, 0.0f, -4.0f};
}

// ----- melee -----------------------------------------------------------------------------

Figure Blue() {
    // Empty braces take the default build. The other recipes follow the same pattern of build,
    // palette, then pieces.
    Figure f({}, Mono(Rgb(0x3f7dff), Rgb(0x68a6ff)));
    f.Sword(Rgb(0xe2c08f), Rgb(0x8a5a3a), 0.26f, 0.06f, 0.0f);
    return f;
}

Figure GreenRoot() {
    Figure f({}, Paint(Rgb(0x58bd3c), Rgb(0x86dc5e), Rgb(0x58bd3c), Rgb(0x86dc5e), Rgb(0x8a5a36),
                       Rgb(0x6a4226)));
    f.Sprout(Rgb(0x3f8f28), Rgb(0x8fe866), 1.0f, false, WHITE);
    f.Club(WOOD, Rgb(0x6d4a2e), 0.46f);
    return f;
}

Figure OrangeWarrior() {
    Figure f({}, Paint(Rgb(0xff8a2a), SKIN, Rgb(0xff8a2a), SKIN, Rgb(0x7a4a2a), Rgb(0x5a3420)));
    f.Helmet(Rgb(0xffa040), false, WHITE, false, WHITE);
    f.Sword(STEEL, Rgb(0x7a4a2a), 0.34f, 0.07f, 0.0f);
    f.Shield(Rgb(0xff8a2a), Rgb(0xa85a1a), Rgb(0xffe08a));
    return f;
}

// Stands at level 3, one of the two levels with a long-hand weapon arm. Moving it to another level
// means changing IsLongHandLook as well.
Figure BlackSlender() {
    Figure f(Slender(), Paint(Rgb(0x1d1d26), Rgb(0xf2f2f6), Rgb(0x1d1d26), Rgb(0xf2f2f6),
                              Rgb(0x16161d), Rgb(0x0e0e12)));
    SlenderPose(f);
    f.BlankFace(Rgb(0x34343e));
    f.Tie(Rgb(0xd8283a));
    f.Claws(Rgb(0xf2f2f6), 0.0f);
    return f;
}

Figure PinkSkirt() {
    Figure f({}, Paint(Rgb(0xff7fbf), SKIN, Rgb(0xff7fbf), SKIN, SKIN, Rgb(0xff4f9f)));
    f.Hair(Rgb(0xe8579a), true, false);
    f.HairBow(Rgb(0xff2f7f));
    f.Skirt(Rgb(0xff92d0), WHITE);
    f.Mace(Rgb(0xff3d7f), Rgb(0xfff0f5), true, 0.0f);
    return f;
}

// This look and CyanArms, the two brawlers, are the recipes that place a launch point themselves.
// It hangs on the weapon joint, so it follows the arm as the clips turn it.
Figure YellowArms() {
    Figure f(Brawler(), Paint(Rgb(0xffd23a), Rgb(0xffe27a), Rgb(0xffc21a), Rgb(0xffc21a),
                              Rgb(0x3a5ad0), Rgb(0x2a2a38)));
    f.Gauntlets(Rgb(0xff7a1a), 1.6f, false, WHITE, 0.0f);
    f.Headband(Rgb(0xe8283a));
    f.LaunchPoint(PART_WEAPON, {0.0f, 0.16f, 0.0f});
    return f;
}

Figure HammerNinja() {
    Figure f({}, Paint(Rgb(0x5c6d3c), Rgb(0x2e2e38), Rgb(0x4c5c32), Rgb(0x2a2a30), Rgb(0x3c4729),
                       Rgb(0x222226)));
    f.MaskBand(SKIN, INK, 0.0f);
    f.Balaclava(Rgb(0x2e2e38));
    f.Hammer(Rgb(0x8a909a), Rgb(0x6a4a2a), 1.2f);
    f.Belt(Rgb(0x2a2a2a), Rgb(0xd0b040));
    return f;
}

Figure YellowKing() {
    Figure f({}, Paint(Rgb(0xffc81a), SKIN, Rgb(0xffc81a), SKIN, Rgb(0xa8102a), Rgb(0x5a0a18)));
    f.Crown(GOLD, Rgb(0xff2a4a), 1.1f);
    f.Cape(Rgb(0xd2223a), 0.5f);
    f.Beard(Rgb(0xf5f0e0));
    f.Belt(Rgb(0x8a1a2a), GOLD);
    f.Sword(Rgb(0xffe27a), Rgb(0xb8860b), 0.34f, 0.07f, 0.25f);
    return f;
}

Figure CyanRoot() {
    Figure f({}, Paint(Rgb(0x2ec9c2), Rgb(0x6ff0e6), Rgb(0x2ec9c2), Rgb(0x6ff0e6), Rgb(0x7a5a3a),
                       Rgb(0x5a3a22)));
    f.Sprout(Rgb(0x1a8a84), Rgb(0x7ff8ec), 1.5f, true, Rgb(0xff7fd0));
    f.ShoulderPads(Rgb(0x7a5a3a), true, Rgb(0x2ec9c2));
    f.Belt(Rgb(0x5a3a22), Rgb(0x7ff8ec));
    f.Club(Rgb(0x7a5a3a), Rgb(0x1a8a84), 0.58f);
    return f;
}

Figure PurpleWarrior() {
    Figure f({}, Paint(Rgb(0x8a3ad7), SKIN, Rgb(0x7a2ac7), SKIN, Rgb(0x4a1a7a), Rgb(0x2a0a4a)));
    f.Helmet(Rgb(0x7a2ac7), true, Rgb(0xf0e8d0), false, WHITE);
    f.ShoulderPads(Rgb(0x6a2ab7), true, GOLD);
    f.ChestPlate(Rgb(0x9a5ae7), Rgb(0xff4af0), 0.4f);
    f.Shield(Rgb(0x8a3ad7), GOLD, GOLD);
    f.Sword(STEEL, Rgb(0x4a1a7a), 0.44f, 0.08f, 0.15f);
    return f;
}

// The second long-hand look, at level 10; the note on the level of BlackSlender holds here too.
Figure CaptainSlender() {
    Figure f(Slender(), Paint(Rgb(0x1a2444), Rgb(0xf2f2f6), Rgb(0x1a2444), Rgb(0xf2f2f6),
                              Rgb(0x101628), Rgb(0x0a0e18)));
    SlenderPose(f);
    f.BlankFace(Rgb(0xff3a3a));
    // Glow is no part of the palette, so it is written to the finished eye parts by name. A piece
    // that made the eyes anew after this point would lose it.
    f.Part("EyeL").glow = 0.8f;
    f.Part("EyeR").glow = 0.8f;
    f.CaptainHat(Rgb(0x1a2444), Rgb(0x101628), GOLD);
    f.Buttons(GOLD, 3);
    f.ShoulderPads(GOLD, false, GOLD);
    f.Claws(Rgb(0xa8c0ff), 0.5f);
    f.Aura(Rgb(0x3a5aff), 0.34f, 0.6f);
    return f;
}

Figure PaleSkirt() {
    FigurePalette p = Paint(Rgb(0xe6e0fa), Rgb(0xf6f2ff), Rgb(0xe6e0fa), Rgb(0xf6f2ff),
                            Rgb(0xf6f2ff), Rgb(0x9a8aff));
    // Set before the Figure is constructed, because the constructor is what receives the palette;
    // changing `p` afterwards would be too late for the eyes.
    p.eyes = Rgb(0x5a4aff);
    Figure f({}, p);
    f.Hair(Rgb(0xd6d0f0), false, true);
    f.HairBow(Rgb(0x9a8aff));
    f.Skirt(Rgb(0xf0ecff), Rgb(0x9a8aff));
    f.Mace(Rgb(0xa8d8ff), Rgb(0xe0e0f0), false, 0.6f);
    f.Aura(Rgb(0xa8b8ff), 0.34f, 0.5f);
    return f;
}

Figure CyanArms() {
    Figure f(Brawler(), Paint(Rgb(0x2ad0e0), Rgb(0x7ae8f0), Rgb(0x1ab8d0), Rgb(0x1ab8d0),
                              Rgb(0x2a2a44), Rgb(0x1a1a2a)));
    f.Gauntlets(Rgb(0x1a6aff), 1.7f, true, Rgb(0xe8f8ff), 0.4f);
    f.ShoulderPads(Rgb(0x1a6aff), true, Rgb(0xe8f8ff));
    f.Headband(Rgb(0x1a6aff));
    f.Belt(Rgb(0x1a1a2a), Rgb(0x7ae8f0));
    // Sits 0.18 along the weapon joint's y instead of YellowArms' 0.16, in step with the larger
    // gauntlets (1.7 against 1.6).
    f.LaunchPoint(PART_WEAPON, {0.0f, 0.18f, 0.0f});
    f.Aura(Rgb(0x2ad0ff), 0.38f, 0.6f);
    return f;
}

// The last melee level, 13, and so the tallest melee scale in Make.
Figure SwordNinja() {
    Figure f({}, Paint(Rgb(0x2c2c34), Rgb(0x1e1e26), Rgb(0x2c2c34), Rgb(0x18181e), Rgb(0x22222a),
                       Rgb(0x121216)));
    f.MaskBand(SKIN, Rgb(0xff3a2a), 0.8f);
    f.Balaclava(Rgb(0x1e1e26));
    f.ShoulderPads(Rgb(0x3a3a46), true, Rgb(0xff4a3a));
    f.ChestPlate(Rgb(0x3a3a46), Rgb(0xff3a2a), 0.7f);
    f.Belt(Rgb(0x121216), Rgb(0xff4a3a));
    f.Sword(Rgb(0xff5a3a), Rgb(0x1a1a1a), 0.6f, 0.1f, 0.6f);
    f.Aura(Rgb(0xff3a2a), 0.4f, 0.6f);
    return f;
}

// ----- ranged ----------------------------------------------------------------------------

Figure CatArcher() {
    // One fur colour feeds the head, arms, feet, ears and tail, so a recolour needs a single edit.
    const glm::vec4 fur = Rgb(0xffb469);
    Figure f(Shooter(), Paint(Rgb(0x5ab84a), fur, fur, Rgb(0xffe2c4), Rgb(0x4a8a3a), fur));
    f.CatEars(fur, Rgb(0xffc0c8));
    f.Whiskers();
    f.Tail(fur, 0.3f, false);
    f.Bow(Rgb(0xa86a3a), Rgb(0xf5f0e0), 1.0f, 0.0f);
    return f;
}

Figure FrogMage() {
    const glm::vec4 frog = Rgb(0x6ad04a);
    FigurePalette p = Paint(Rgb(0x4a5ad0), frog, Rgb(0x4a5ad0), frog, frog, Rgb(0x4a9a3a));
    // Like the eye colour, the cheeks have to be switched off before the palette goes to the
    // constructor.
    p.cheeks = false;
    Figure f(Shooter(), p);
    f.FrogEyes(frog);
    f.WideMouth(Rgb(0x2a4a1a));
    f.Robe(Rgb(0x4a5ad0), GOLD);
    f.Staff(WOOD, Rgb(0x6af0ff), 0.5f, 0.6f);
    return f;
}

// Level 2 is one of the ranged levels whose driver raises the skill's hit moment itself;
// RubyArcher (5), FrogSorcerer (8) and Hiding (11) are the others. Reordering the ranged table
// would give that timing to a different figure.
Figure RedBoss() {
    Figure f(Shooter(), Paint(Rgb(0xd0202a), SKIN, Rgb(0xd0202a), SKIN, Rgb(0x2a2a2a), INK));
    f.Shades(Rgb(0x121212));
    f.TopHat(Rgb(0x1a1a1a), Rgb(0xd0202a));
    f.Tie(Rgb(0x121212));
    f.Gun(Rgb(0x2a2a2a), Rgb(0x6a6a6a), 1.0f);
    return f;
}

// Thin legs of 0.08 for the ravens and ducks. It starts from Shooter, so the ranged flag stays
// set.
FigureBuild Bird() {
    FigureBuild b = Shooter();
    b.legWidth = 0.08f;
    return b;
}

// Wings and a tail do more than decorate: Make searches the finished parts for their joints and
// sets the rig flags from them.
Figure Raven() {
    const glm::vec4 black = Rgb(0x2a2438);
    FigurePalette p = Paint(Rgb(0x231e30), black, black, black, Rgb(0xffb02a), Rgb(0xffb02a));
    p.cheeks = false;
    Figure f(Bird(), p);
    f.Beak(Rgb(0xffb02a), 0.2f);
    f.Wings(black, Rgb(0x4a3a6a), 0.3f);
    f.Tail(Rgb(0x231e30), 0.18f, false);
    f.Feathers(Rgb(0x3a3050), 0.0f);
    return f;
}

Figure Hidden() {
    const glm::vec4 cloth = Rgb(0x2c2c3e);
    // One cloth colour for everything but the feet, so the mask band, scarf and belt carry the
    // contrast.
    Figure f(Shooter(), Paint(cloth, cloth, cloth, cloth, cloth, INK));
    f.MaskBand(SKIN, INK, 0.0f);
    f.Scarf(Rgb(0xd02a3a));
    f.Belt(Rgb(0xd02a3a), Rgb(0x444450));
    f.Shuriken(Rgb(0xc0c8d0), 0.0f);
    return f;
}

Figure RubyArcher() {
    FigurePalette p = Paint(Rgb(0x8a0a1a), Rgb(0xf4d8c8), Rgb(0x8a0a1a), Rgb(0xf4d8c8),
                            Rgb(0x3a0a10), Rgb(0x24060a));
    p.eyes = Rgb(0xd01a2a);
    Figure f(Shooter(), p);
    f.Hood(Rgb(0xb0101f), true);
    f.Cape(Rgb(0xb0101f), 0.45f);
    f.Bow(Rgb(0x3a1a1a), Rgb(0xff4a4a), 1.1f, 0.3f);
    return f;
}

Figure Duck() {
    const glm::vec4 yellow = Rgb(0xffe14a);
    Figure f(Bird(),
             Paint(yellow, yellow, Rgb(0xffd21a), Rgb(0xffd21a), Rgb(0xff8a1a), Rgb(0xff8a1a)));
    f.Bill(Rgb(0xff9a1a));
    f.Tail(Rgb(0xffd21a), 0.12f, false);
    f.Gun(Rgb(0x3ab0ff), Rgb(0xff5a5a), 1.0f);
    return f;
}

Figure CatBow() {
    const glm::vec4 fur = Rgb(0xa8a8ba);
    Figure f(Shooter(), Paint(Rgb(0x3a6ad0), fur, fur, Rgb(0xe8e8f0), Rgb(0x2a4a9a), fur));
    f.CatEars(fur, Rgb(0xffb0c8));
    f.Whiskers();
    f.Tail(fur, 0.36f, true);
    f.ShoulderPads(Rgb(0x2a5ac0), false, WHITE);
    f.Belt(Rgb(0x6a3a1a), GOLD);
    f.Bow(GOLD, WHITE, 1.15f, 0.3f);
    return f;
}

Figure FrogSorcerer() {
    const glm::vec4 frog = Rgb(0x3ab84a);
    FigurePalette p = Paint(Rgb(0x2a1a6a), frog, Rgb(0x2a1a6a), frog, frog, Rgb(0x2a8a3a));
    p.cheeks = false;
    Figure f(Shooter(), p);
    f.FrogEyes(frog);
    f.WideMouth(Rgb(0x1a3a12));
    f.Robe(Rgb(0x2a1a6a), GOLD);
    f.WizardHat(Rgb(0x2a1a6a), GOLD, Rgb(0xffe04a), 0.6f);
    f.Staff(Rgb(0x5a3a2a), Rgb(0xff5af0), 0.6f, 0.8f);
    return f;
}

Figure GreenBoss() {
    Figure f(Shooter(), Paint(Rgb(0x1a8a3a), SKIN, Rgb(0x1a8a3a), SKIN, Rgb(0x0a3a1a), INK));
    f.Shades(Rgb(0x121212));
    f.TopHat(Rgb(0x0a3a1a), GOLD);
    f.Tie(GOLD);
    f.Chain(GOLD);
    f.Gun(GOLD, Rgb(0x2a2a2a), 1.3f);
    f.Aura(Rgb(0x2aff6a), 0.34f, 0.5f);
    return f;
}

Figure WhiteRaven() {
    const glm::vec4 white = Rgb(0xf4f4fa);
    FigurePalette p = Paint(white, white, white, white, Rgb(0xffc83a), Rgb(0xffc83a));
    p.cheeks = false;
    p.eyes = Rgb(0x3a8aff);
    Figure f(Bird(), p);
    // No piece has been added yet, so these eyes are the ones the constructor made. Their blue
    // comes from the palette and the glow is added here.
    f.Part("EyeL").glow = 0.5f;
    f.Part("EyeR").glow = 0.5f;
    f.Beak(Rgb(0xffc83a), 0.22f);
    f.Crest(Rgb(0xa8d8ff), 0.3f);
    f.Wings(white, Rgb(0xa8d8ff), 0.32f);
    f.Tail(white, 0.2f, false);
    f.ShoulderPads(Rgb(0xd8e0f0), true, Rgb(0xa8d8ff));
    f.ChestPlate(Rgb(0xd8e0f0), Rgb(0x3a8aff), 0.6f);
    f.Feathers(Rgb(0xa8d8ff), 0.6f);
    f.Aura(Rgb(0xa8d8ff), 0.38f, 0.6f);
    return f;
}

Figure Hiding() {
    const glm::vec4 cloth = Rgb(0x3a2a5a);
    Figure f(Shooter(), Paint(cloth, cloth, cloth, cloth, Rgb(0x2a1a44), INK));
    f.MaskBand(SKIN, Rgb(0xff3aff), 0.8f);
    f.Hood(cloth, true);
    f.Scarf(Rgb(0xb04aff));
    f.ShoulderPads(Rgb(0x2a1a44), true, Rgb(0xb04aff));
    f.ChestPlate(Rgb(0x2a1a44), Rgb(0xff3aff), 0.7f);
    f.Belt(Rgb(0x2a1a44), Rgb(0xb04aff));
    f.Shuriken(Rgb(0xff5aff), 0.6f);
    f.Aura(Rgb(0xb04aff), 0.38f, 0.6f);
    return f;
}

Figure SmilyArcher() {
    FigureBuild b = Shooter();
    // Overrides a local copy of the shared build, so the larger head stays with this figure alone.
    b.head = 0.56f;
    Figure f(b, Paint(Rgb(0x3a7aff), Rgb(0xffe03a), Rgb(0x3a7aff), Rgb(0xffe03a), Rgb(0x2a4aa0),
                      Rgb(0x1a2a60)));
    f.Smile(Rgb(0x3a2a1a));
    f.Cape(Rgb(0xff5a2a), 0.42f);
    f.ShoulderPads(GOLD, true, Rgb(0xff5a2a));
    f.ChestPlate(GOLD, Rgb(0xff5a2a), 0.5f);
    f.Belt(Rgb(0x1a2a60), GOLD);
    f.Bow(Rgb(0xff6a3a), WHITE, 1.15f, 0.4f);
    f.Aura(Rgb(0xffd23a), 0.4f, 0.6f);
    return f;
}

Figure BlueDuck() {
    const glm::vec4 blue = Rgb(0x4ab0ff);
    Figure f(Bird(), Paint(blue, blue, Rgb(0x3a9aef), Rgb(0x3a9aef), Rgb(0xff8a1a), Rgb(0xff8a1a)));
    f.Bill(Rgb(0xff9a1a));
    f.SailorHat(WHITE, Rgb(0x1a4aa0));
    f.ChestPlate(Rgb(0x2a6ad0), GOLD, 0.5f);
    f.ShoulderPads(Rgb(0x2a6ad0), true, GOLD);
    f.Belt(Rgb(0x1a4aa0), GOLD);
    f.Tail(Rgb(0x3a9aef), 0.12f, false);
    f.Bazooka(Rgb(0x2a4a8a), GOLD);
    f.Aura(blue, 0.42f, 0.7f);
    return f;
}

using Recipe = Figure (*)();
// Indexed by level in step with MELEE_NAMES: entry 6 is HammerNinja and name 6 is "Hammer Ninja".
// A missing entry would leave a null function pointer at the end, which Make would call.
constexpr std::array<Recipe, UnitLooks::LEVELS> MELEE{
    Blue,       GreenRoot, OrangeWarrior, BlackSlender,   PinkSkirt, YellowArms, HammerNinja,
    YellowKing, CyanRoot,  PurpleWarrior, CaptainSlender, PaleSkirt, CyanArms,   SwordNinja};
// In step with RANGED_NAMES: entry 7 is CatBow and name 7 is "Cat Bow".
constexpr std::array<Recipe, UnitLooks::LEVELS> RANGED{
    CatArcher, FrogMage,     RedBoss,   Raven,      Hidden, RubyArcher,  Duck,
    CatBow,    FrogSorcerer, GreenBoss, WhiteRaven, Hiding, SmilyArcher, BlueDuck};

}  // namespace

// Throws std::out_of_range for a bad kind or level. The kind needs its own check because the
// choice below takes anything but 0 as ranged.
const char* UnitLooks::CardName(int kind, int level) {
    if (kind < 0 || kind > 1) {
        throw std::out_of_range("look kind " + std::to_string(kind));
    }
    // A negative level turns into a huge index in the cast, so `at` rejects it just as it rejects
    // 14.
    return (kind == 0 ? MELEE_NAMES : RANGED_NAMES).at(static_cast<size_t>(level));
}

// Builds a new figure on each call and shares nothing between calls. The model scale runs from 1
// at level 0 to 1 + 0.012 * 13 = 1.156 at level 13, and it replaces any scale a recipe has set on
// that joint.
UnitLook UnitLooks::Make(int kind, int level) {
    // Comes first because it also checks the range: without it a kind of 2 would quietly pick a
    // ranged recipe.
    const char* name = CardName(kind, level);
    Figure f = (kind == 0 ? MELEE : RANGED).at(static_cast<size_t>(level))();
    // Stronger levels stand a little taller.
    f.Part(PART_MODEL).scale = glm::vec3(1.0f + 0.012f * static_cast<float>(level));
    UnitLook look;
    look.name = name;
    // These two flags come from the build the recipe chose, while the skill moment below depends
    // on kind and level only.
    look.rig.ranged = f.Build().ranged;
    look.rig.longReach = f.Build().longReach;
    look.rig.ownSkillMoment = HasOwnSkillMoment(kind, level);
    // Taken after the scale is set, so that the scaled model joint is among the parts; later
    // changes to `f` would not reach the look.
    look.parts = f.Take();
    for (const LookPart& p : look.parts) {
        // The flags come from the parts themselves, so a recipe that gains wings needs no second
        // entry. The left wing stands for the pair: a figure with only a right one would not count
        // as winged.
        look.rig.wings = look.rig.wings || p.name == PART_WING_L;
        look.rig.tail = look.rig.tail || p.name == PART_TAIL;
    }
    return look;
}

}  // namespace looks
