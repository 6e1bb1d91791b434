#pragma once

namespace platform {

// How a looping tween begins its next round: from the start again, back the other way, or
// onwards from where the last round ended.
enum class LoopType { Restart, Yoyo, Incremental };

}  // namespace platform
