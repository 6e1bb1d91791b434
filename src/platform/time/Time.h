#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks. Kept in whole nanoseconds so that a virtual clock stepping 0.1 s
// reaches exactly 1 s after ten frames, and deadlines compare without drift.
class Time {
public:
    static constexpr int64_t NANOS_PER_SECOND = 1'000'000'000;
    static constexpr int64_t FIXED_STEP_NANOS = 20'000'000;  // 0.02 s
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

    static int64_t ToNanos(double seconds);
    static double ToSeconds(int64_t nanos) { return static_cast<double>(nanos) / NANOS_PER_SECOND; }

    // Scaled game time since start, in seconds.
    double time() const { return ToSeconds(scaledNanos_); }
    // Real time since start, in seconds; time scale does not touch it.
    double unscaledTime() const { return ToSeconds(realNanos_); }
    // Inside a fixed step this is the fixed step, as the physics code expects.
    float deltaTime() const;
    float unscaledDeltaTime() const { return static_cast<float>(ToSeconds(realDeltaNanos_)); }
    float fixedDeltaTime() const { return static_cast<float>(ToSeconds(FIXED_STEP_NANOS)); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Longest frame the scaled clock will take in one go; longer hitches are cut.
    float maximumDeltaTime() const { return static_cast<float>(ToSeconds(maxDeltaNanos_)); }
    void SetMaximumDeltaTime(float seconds) { maxDeltaNanos_ = ToNanos(seconds); }
    int targetFrameRate() const { return targetFrameRate_; }
    // -1 means as fast as the display allows.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int64_t frameCount() const { return frameCount_; }
    int64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    int64_t scaledNanos() const { return scaledNanos_; }
    int64_t realNanos() const { return realNanos_; }

    // Frame loop only.
    void BeginFrame(int64_t realDeltaNanos);
    // Hands out the fixed steps due this frame one at a time.
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

private:
    int64_t scaledNanos_ = 0;
    int64_t realNanos_ = 0;
    int64_t scaledDeltaNanos_ = 0;
    int64_t realDeltaNanos_ = 0;
    int64_t maxDeltaNanos_ = NANOS_PER_SECOND / 3;
    int64_t fixedAccumulator_ = 0;
    int64_t frameCount_ = 0;
    int64_t fixedStepCount_ = 0;
    int fixedStepsThisFrame_ = 0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

}  // namespace platform
