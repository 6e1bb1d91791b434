#pragma once

#include "platform/ads/IAppOpenAdLoader.h"

namespace platform {

// The app-open ad the program ships: every load answers with an ad at once.
class LocalAppOpenAdLoader final : public IAppOpenAdLoader {
public:
    void Load(const std::string& adUnitId, ScreenOrientation orientation,
              std::function<void(AppOpenAdAnswer)> onAnswer) override;
};

}  // namespace platform
