#pragma once

#include "platform/ads/IAppOpenAdLoader.h"

namespace platform {

// The app-open ad the program ships: every load answers at once, with an ad, or with a
// "no fill" error when so configured (to watch the loading screen's longest wait).
class LocalAppOpenAdLoader final : public IAppOpenAdLoader {
public:
    static constexpr const char* NO_FILL_MESSAGE = "No fill.";

    explicit LocalAppOpenAdLoader(bool fills = true) : fills_(fills) {}
    void Load(const std::string& adUnitId, ScreenOrientation orientation,
              std::function<void(AppOpenAdAnswer)> onAnswer) override;

private:
    bool fills_;
};

}  // namespace platform
