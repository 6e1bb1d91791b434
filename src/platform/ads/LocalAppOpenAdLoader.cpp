/*
 * Answers inside the Load call itself, on the caller's thread, so a caller must be ready for the
 * answer before it calls Load.
 */
#include "platform/ads/LocalAppOpenAdLoader.h"

namespace platform {

void LocalAppOpenAdLoader::Load(const std::string& adUnitId, ScreenOrientation orientation,
                                std::function<void(AppOpenAdAnswer)> onAnswer) {
    if (!onAnswer) {
        return;
    }
    if (!fills_) {
        onAnswer(AppOpenAdAnswer{std::nullopt, NO_FILL_MESSAGE});
        return;
    }
    onAnswer(AppOpenAdAnswer{AppOpenAd{adUnitId, orientation}, ""});
}

}  // namespace platform
