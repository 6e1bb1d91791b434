#pragma once

namespace Corvane {

// A one-time set-up that a persistent singleton runs on its instance when first reached.
class ICanInit {
public:
    virtual ~ICanInit() = default;
    virtual void Init() = 0;
};

}  // namespace Corvane
