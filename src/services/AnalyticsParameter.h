#pragma once

#include "platform/analytics/AnalyticsParameter.h"

// The game names the service's parameter type without the engine's namespace.
using AnalyticsParameter = platform::AnalyticsParameter;
