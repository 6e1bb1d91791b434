/*
 * Counts and logs each vibration request, then plays a rumble of fixed length.
 */
#include "services/Vibration.h"

#include "platform/device/Rumble.h"
#include "platform/log/Log.h"

void Vibration::Vibrate() {
    ++count;
    platform::Log::Info("Vibrate");
    platform::Rumble::Play(DURATION);
}
