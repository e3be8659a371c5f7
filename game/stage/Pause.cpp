/*
 * Nested pauses are counted, and the engine clock changes only when the count goes from 0 to 1 or
 * back to 0; with two holders, the first release leaves the game frozen.
 */
#include "game/stage/Pause.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/time/Time.h"

void Pause::DoPause(bool pause) {
    if (!pause && pauseCount <= 0) {
        engine::Log::Error("Pause: unpause without a pause; ignored");
        return;
    }
    pauseCount += pause ? 1 : -1;
    if (pause && pauseCount == 1) {
        // Captured once, before the step is first set to zero, so that unpausing has a real value
        // to restore.
        if (defaultFixedDeltaTime < 0.f) defaultFixedDeltaTime = engine::Time::FixedDeltaTime();
        timeScaleAtPause = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.f);
        engine::Time::SetFixedDeltaTime(0.f);
        OnPaused.Invoke(true);
    } else if (!pause && pauseCount == 0) {
        engine::Time::SetTimeScale(timeScaleAtPause);
        engine::Time::SetFixedDeltaTime(defaultFixedDeltaTime);
        OnPaused.Invoke(false);
    }
}

void Pause::ResetForTests() {
    pauseCount = 0;
    timeScaleAtPause = 1.f;
    defaultFixedDeltaTime = -1.f;
}

ENGINE_TYPE(Pause, "Pause", engine::Component) {}
