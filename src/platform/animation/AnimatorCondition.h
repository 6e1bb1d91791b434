#pragma once

namespace platform {

// One test of a transition on a parameter. Int parameters take Equals, NotEquals, Greater
// and Less; floats Greater and Less; bools If (true) and IfNot (false); triggers If.
struct AnimatorCondition {
    enum class Mode { Equals, NotEquals, Greater, Less, If, IfNot };

    int parameter = -1;  // index into the controller's parameters
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

}  // namespace platform
