#pragma once

#include <string>

namespace platform {

// Timings and failures of the local ad providers, so a developer can watch slow loads and the
// retries without a network.
struct LocalAdSettings {
    // Seconds of real time a rewarded load takes.
    float loadSeconds = 1.0f;
    // Loads that fail before the first success; every load fails when failEveryLoad is set.
    int failFirstLoads = 0;
    bool failEveryLoad = false;
    // The error-code name a failed load reports.
    std::string failErrorCode = "NO_FILL";
    // Length of the break that stands in for a video.
    float videoSeconds = 5.0f;
    // Whether the app-open loader answers with an ad (at once) or with "no fill".
    bool appOpenFills = true;
};

}  // namespace platform
