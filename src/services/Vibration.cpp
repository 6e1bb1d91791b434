#include "services/Vibration.h"

#include "platform/log/Log.h"

void Vibration::Vibrate() {
    ++count;
    platform::Log::Info("Vibrate");
}
