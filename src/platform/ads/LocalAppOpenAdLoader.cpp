#include "platform/ads/LocalAppOpenAdLoader.h"

namespace platform {

void LocalAppOpenAdLoader::Load(const std::string& adUnitId, ScreenOrientation orientation,
                                std::function<void(AppOpenAdAnswer)> onAnswer) {
    if (onAnswer) {
        onAnswer(AppOpenAdAnswer{AppOpenAd{adUnitId, orientation}, ""});
    }
}

}  // namespace platform
