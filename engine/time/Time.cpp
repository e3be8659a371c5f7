/*
 * Advances the clocks of a TimeState by one frame and serves the static Time accessors from the
 * state last made current, or from a fallback when there is none. BeginFrame has to run before
 * TakeFixedSteps in a frame, because the latter adds the deltaTime the former has just computed.
 * While inFixedStep is set, the delta and scaled time getters switch to fixed-step values; the
 * code here reads that flag and fixedTime but leaves setting them to whoever runs the steps.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
TimeState g_fallback;
// Not owned: clear it with SetCurrent(nullptr) before the state is destroyed. Settings made while
// it is null go to g_fallback and are not carried over to a state set later.
TimeState* g_current = nullptr;

TimeState& Cur() {
    return g_current ? *g_current : g_fallback;
}

// Below this much scaled time the accumulator counts as empty: sums of 1/60 drift in the last bits.
constexpr double kFixedEpsilon = 1e-7;
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
}  // namespace

TimeState* TimeState::Current() {
    return g_current;
}
void TimeState::SetCurrent(TimeState* state) {
    g_current = state;
}

void TimeState::BeginFrame(float dt) {
    // The negated test also catches NaN, which would otherwise spread into every running total.
    if (!(dt >= 0.f) || !std::isfinite(dt)) dt = 0.f;
    ++frameCount;
    unscaledDeltaTime = dt;
    unscaledTime += dt;
    if (realtimeClock) {
        realtime = realtimeClock();
    } else {
        realtime += dt;
    }
    // Only scaled time is clamped. With dt 0.5, a maximum of 1/3 and scale 2, deltaTime is about
    // 0.667 while unscaledTime still grows by 0.5.
    float clamped = maximumDeltaTime > 0.f ? std::min(dt, maximumDeltaTime) : dt;
    deltaTime = clamped * timeScale;
    time += deltaTime;
}

int TimeState::TakeFixedSteps() {
    if (fixedDeltaTime <= 0.f) {
        fixedAccumulator = 0;
        return 0;
    }
    fixedAccumulator += deltaTime;
    int steps = 0;
    // With a fixed delta of 0.02 and 0.05 accumulated, this takes two steps and carries 0.01 over
    // to the next frame.
    while (fixedAccumulator + kFixedEpsilon >= fixedDeltaTime && steps < maxFixedStepsPerFrame) {
        fixedAccumulator -= fixedDeltaTime;
        ++steps;
    }
    // Past the guard the rest is dropped, so a slow frame never snowballs into ever more steps.
    if (steps == maxFixedStepsPerFrame && fixedAccumulator >= fixedDeltaTime) fixedAccumulator = 0;
    // The epsilon can admit a step slightly early, which leaves a tiny negative remainder.
    if (fixedAccumulator < 0) fixedAccumulator = 0;
    return steps;
}

float Time::DeltaTime() {
    const TimeState& t = Cur();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
    const TimeState& t = Cur();
    return t.inFixedStep ? FixedUnscaledDeltaTime() : t.unscaledDeltaTime;
}
float Time::GetTime() {
    const TimeState& t = Cur();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::GetTimeAsDouble() {
    const TimeState& t = Cur();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::UnscaledTime() {
    return static_cast<float>(Cur().unscaledTime);
}
float Time::TimeScale() {
    return Cur().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative, NaN and infinite scales all become 0, which stops scaled time.
    Cur().timeScale = (scale > 0.f && std::isfinite(scale)) ? scale : 0.f;
}
float Time::FixedDeltaTime() {
    return Cur().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float dt) {
    Cur().fixedDeltaTime = (dt > 0.f && std::isfinite(dt)) ? dt : 0.f;
}
float Time::FixedUnscaledDeltaTime() {
    const TimeState& t = Cur();
    // A 0.02 step at scale 0.5 spans 0.04 unscaled seconds; scale 0 would divide by zero, so the
    // fixed delta is returned as it is.
    return t.timeScale > 0.f ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
}
float Time::FixedTime() {
    return static_cast<float>(Cur().fixedTime);
}
float Time::MaximumDeltaTime() {
    return Cur().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float dt) {
    Cur().maximumDeltaTime = dt > 0.f ? dt : 0.f;
}
int64_t Time::FrameCount() {
    return Cur().frameCount;
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(Cur().realtime);
}
double Time::RealtimeSinceStartupAsDouble() {
    return Cur().realtime;
}
float Time::TimeSinceLevelLoad() {
    const TimeState& t = Cur();
    return static_cast<float>(t.time - t.levelLoadTime);
}
void Time::ResetLevelLoadTime() {
    Cur().levelLoadTime = Cur().time;
}
bool Time::InFixedTimeStep() {
    return Cur().inFixedStep;
}
void Time::SetTargetFrameRate(int fps) {
    Cur().targetFrameRate = fps;
}
int Time::TargetFrameRate() {
    return Cur().targetFrameRate;
}

double Time::UtcNowSeconds() {
    const TimeState& t = Cur();
    // Without a UTC clock the result moves only as realtime does, in BeginFrame unless something
    // else writes it.
    return t.utcClock ? t.utcClock() : t.utcAtStart + t.realtime;
}
int64_t Time::UtcNowTicks() {
    // Floor rounds down on both sides of 1970, where a plain cast would round towards zero.
    // Doubles near 1.7e9 seconds are about 2.4e-7 apart, so single ticks are not resolved.
    return kUnixEpochTicks + static_cast<int64_t>(std::floor(UtcNowSeconds() * 1e7));
}
double Time::LocalNowSeconds() {
    return UtcNowSeconds() + Cur().localUtcOffsetMinutes * 60.0;
}

}  // namespace engine
