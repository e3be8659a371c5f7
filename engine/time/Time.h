#pragma once
// Game clocks of the running world. The world advances them once per frame; game code reads them through
// the static `Time` accessors, which fall back to a quiet default when no world exists.

#include <cstdint>
#include <functional>

namespace engine {

// Every clock value the frame loop keeps. Times are kept in double so long sessions do not lose precision.
struct TimeState {
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // unscaled seconds since start
    double realtime = 0;          // real seconds since start (wall clock when injected)
    double fixedTime = 0;         // scaled time of the current or last fixed step
    double fixedAccumulator = 0;  // scaled time not yet consumed by fixed steps
    double levelLoadTime = 0;     // scaled time at the last level load
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    int maxFixedStepsPerFrame = 8;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;

    // Injected clocks: monotonic real seconds and UTC now in Unix seconds. Empty = derived from frames.
    std::function<double()> realtimeClock;
    std::function<double()> utcClock;
    double utcAtStart = 1735689600.0;  // 2025-01-01T00:00:00Z, only when no UTC clock is injected
    int localUtcOffsetMinutes = 0;

    // Advances the clocks for one frame of `dt` unscaled seconds.
    void BeginFrame(float dt);
    // Number of fixed steps this frame asks for; consumes the accumulator. 0 when the fixed delta is 0.
    int TakeFixedSteps();

    static TimeState* Current();
    static void SetCurrent(TimeState* state);
};

class Time {
public:
    // Inside a fixed step these read the fixed step's values, as physics code expects.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GetTime();
    static float UnscaledTime();
    static double GetTimeAsDouble();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float dt);  // negative values are clamped to 0; 0 = no physics steps
    static float FixedUnscaledDeltaTime();
    static float FixedTime();
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static int64_t FrameCount();
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static float TimeSinceLevelLoad();
    static void ResetLevelLoadTime();  // called by the scene loader after a level (single) load
    static bool InFixedTimeStep();
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();

    // UTC now as Unix seconds and as .NET-style ticks (100 ns since 0001-01-01).
    static double UtcNowSeconds();
    static int64_t UtcNowTicks();
    // Local civil time as Unix seconds shifted by the local offset.
    static double LocalNowSeconds();
};

}  // namespace engine
