#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class ScreenOrientation { Portrait, Landscape };

// A loaded app-open ad.
struct AppOpenAd {
    std::string adUnitId;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// The SDK's answer to one load: an ad, or the error's message.
struct AppOpenAdAnswer {
    std::optional<AppOpenAd> ad;
    std::string errorMessage;
};

// The app-open ad SDK (load only). The answer may come on any thread; AdService hands it to
// the main thread.
class IAppOpenAdLoader {
public:
    virtual ~IAppOpenAdLoader() = default;
    virtual void Load(const std::string& adUnitId, ScreenOrientation orientation,
                      std::function<void(AppOpenAdAnswer)> onAnswer) = 0;
};

}  // namespace platform
