#pragma once
// Timed waits that run an action when they end.

#include <functional>

#include "engine/async/Coroutine.h"

namespace Ostrel::Core {

// Timed sequences that wait for something and then run the action once. Run them with StartCoroutine.
struct WaitUtil {
    using Action = std::function<void()>;
    static engine::Coroutine WaitForTime(float seconds, Action action = nullptr);
    static engine::Coroutine WaitForRealTime(float seconds, Action action = nullptr);
    // The end of the frame, frameCount times; 0 or less runs the action at the first step.
    static engine::Coroutine WaitForFrame(int frameCount, Action action = nullptr);
    static engine::Coroutine WaitWhile(std::function<bool()> predicate, Action action = nullptr);
    static engine::Coroutine WaitUntil(std::function<bool()> predicate, Action action = nullptr);
    static engine::Coroutine WaitForYield(engine::Coroutine nested, Action action = nullptr);
};

}  // namespace Ostrel::Core
