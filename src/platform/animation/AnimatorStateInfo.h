#pragma once

#include <string>
#include <string_view>

namespace platform {

// What an animator is playing. `normalizedTime` counts clip lengths since the state started:
// its whole part is the number of finished loops, and it keeps growing past 1 on a clip that
// does not loop (which then holds its last pose).
struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // clip seconds of one pass at speed 1
    float speed = 1.0f;   // the state's own speed, without the animator's multiplier
    bool loop = false;

    // True for the state's name, with or without the layer prefix ("Base Layer.Attack").
    bool IsName(std::string_view stateName) const;
    bool IsTag(std::string_view stateTag) const { return tag == stateTag; }
};

}  // namespace platform
