#pragma once

#include <string>

#include "looks/LookPart.h"

namespace looks {

// Proportions of a chibi figure standing on y = 0 and facing +z; about one unit tall.
struct FigureBuild {
    float legLength = 0.22f;
    float legWidth = 0.14f;
    float bodyWidth = 0.4f;
    float bodyHeight = 0.3f;
    float bodyDepth = 0.3f;
    float head = 0.5f;  // head diameter
    float armLength = 0.3f;
    float armWidth = 0.12f;
    bool ranged = false;      // the weapon arm rests raised, ready to shoot
    bool longReach = false;   // the weapon arm is a stretching arm with a hand (long-hand)
    float reachRest = 0.26f;  // the stretching hand's rest distance in front of the shoulder
};

struct FigurePalette {
    glm::vec4 body;
    glm::vec4 head;
    glm::vec4 arms;
    glm::vec4 hands;
    glm::vec4 legs;
    glm::vec4 feet;
    glm::vec4 eyes = Rgb(0x231c2e);
    glm::vec4 blush = Rgb(0xff8fa0);
    bool cheeks = true;
};

// The common body plan of the unit looks and the pieces they dress it with. Joints:
// "Model" > "Body" > "Head", "ArmL", "ArmR" > "Weapon"; "Model" > "LegL", "LegR". Every
// piece is a row appended to the part table, so each look stays a short list of calls.
class Figure {
public:
    Figure(const FigureBuild& build, const FigurePalette& palette);

    const FigureBuild& Build() const { return build_; }
    const FigurePalette& Palette() const { return palette_; }
    LookParts Take() { return std::move(parts_); }
    const LookParts& Parts() const { return parts_; }

    void Add(LookPart part);
    LookPart& Part(const std::string& name);
    void Remove(const std::string& name);

    // Head anchors, in the "Head" joint's frame.
    float HeadTop() const;
    float FaceZ() const;
    float EyeY() const;

    // --- Faces and heads ---
    void CatEars(glm::vec4 fur, glm::vec4 inner);
    void Whiskers();
    void Tail(glm::vec4 colour, float length, bool fluffy);
    void FrogEyes(glm::vec4 skin);
    void WideMouth(glm::vec4 colour);
    void Smile(glm::vec4 colour);
    void Beak(glm::vec4 colour, float length);
    void Bill(glm::vec4 colour);
    void Wings(glm::vec4 colour, glm::vec4 tips, float span);
    void Sprout(glm::vec4 stem, glm::vec4 leaf, float size, bool flower, glm::vec4 petal);
    void Hood(glm::vec4 colour, bool pointed);
    void MaskBand(glm::vec4 skin, glm::vec4 eyeGlow, float glow);
    void Balaclava(glm::vec4 colour);
    void Shades(glm::vec4 colour);
    void BlankFace(glm::vec4 colour);
    void Hair(glm::vec4 colour, bool pigtails, bool longHair);
    void HairBow(glm::vec4 colour);
    void Beard(glm::vec4 colour);
    void Headband(glm::vec4 colour);
    void Scarf(glm::vec4 colour);
    void Crest(glm::vec4 colour, float glow);

    // --- Hats ---
    void Crown(glm::vec4 gold, glm::vec4 gem, float size);
    void Helmet(glm::vec4 colour, bool horns, glm::vec4 hornColour, bool plume,
                glm::vec4 plumeColour);
    void TopHat(glm::vec4 colour, glm::vec4 band);
    void WizardHat(glm::vec4 colour, glm::vec4 band, glm::vec4 star, float glow);
    void CaptainHat(glm::vec4 colour, glm::vec4 brim, glm::vec4 badge);
    void SailorHat(glm::vec4 colour, glm::vec4 band);

    // --- Clothes and armour ---
    void Cape(glm::vec4 colour, float length);
    void Skirt(glm::vec4 colour, glm::vec4 hem);
    void Robe(glm::vec4 colour, glm::vec4 trim);
    void Tie(glm::vec4 colour);
    void Buttons(glm::vec4 colour, int count);
    void Belt(glm::vec4 colour, glm::vec4 buckle);
    void ShoulderPads(glm::vec4 colour, bool spikes, glm::vec4 spikeColour);
    void ChestPlate(glm::vec4 colour, glm::vec4 emblem, float glow);
    void Gauntlets(glm::vec4 colour, float size, bool spikes, glm::vec4 spikeColour, float glow);
    void Chain(glm::vec4 gold);
    void Aura(glm::vec4 colour, float radius, float glow);

    // --- Weapons, on the "Weapon" joint of the right hand, pointing along its +y; each puts
    // a launch point at its tip ---
    void Sword(glm::vec4 blade, glm::vec4 hilt, float length, float width, float glow);
    void Club(glm::vec4 wood, glm::vec4 knots, float length);
    void Hammer(glm::vec4 head, glm::vec4 handle, float size);
    void Mace(glm::vec4 head, glm::vec4 handle, bool heart, float glow);
    void Bow(glm::vec4 wood, glm::vec4 string, float size, float glow);
    void Staff(glm::vec4 wood, glm::vec4 orb, float length, float glow);
    void Gun(glm::vec4 body, glm::vec4 barrel, float size);
    void Bazooka(glm::vec4 body, glm::vec4 rim);
    void Shuriken(glm::vec4 colour, float glow);
    void Feathers(glm::vec4 colour, float glow);
    void Claws(glm::vec4 colour, float glow);
    void Shield(glm::vec4 colour, glm::vec4 rim, glm::vec4 emblem);
    void LaunchPoint(const std::string& parent, glm::vec3 position);

private:
    void Skeleton();
    void AddEye(const char* side, float x);

    FigureBuild build_;
    FigurePalette palette_;
    LookParts parts_;
};

}  // namespace looks
