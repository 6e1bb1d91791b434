#pragma once

namespace looks {

// The joints of the figure skeleton, by which the animations drive a look and the looks hang
// their pieces: "Model" > "Body" > "Head", "ArmL", "ArmR" > "Weapon"; "Model" > "LegL",
// "LegR"; wings and a tail hang on "Body". The bat and the projectiles share the root
// "Model" (and the bat "Body" and its wings).
inline constexpr const char* PART_MODEL = "Model";
inline constexpr const char* PART_BODY = "Body";
inline constexpr const char* PART_HEAD = "Head";
inline constexpr const char* PART_WEAPON = "Weapon";
inline constexpr const char* PART_ARM_L = "ArmL";
inline constexpr const char* PART_ARM_R = "ArmR";
inline constexpr const char* PART_LEG_L = "LegL";
inline constexpr const char* PART_LEG_R = "LegR";
inline constexpr const char* PART_WING_L = "WingL";
inline constexpr const char* PART_WING_R = "WingR";
inline constexpr const char* PART_TAIL = "Tail";
// The left and right joints of a pair are its prefix and "L" or "R" (`PART_ARM_L` is
// `PART_ARM` + "L").
inline constexpr const char* PART_ARM = "Arm";
inline constexpr const char* PART_LEG = "Leg";
inline constexpr const char* PART_WING = "Wing";

}  // namespace looks
