/*
 * Coroutines that suspend on one engine wait, or on a row of frame ends, then call the action if
 * one was given.
 */
#include "foundation/core/WaitUtil.h"

namespace Ostrel::Core {

engine::Coroutine WaitUtil::WaitForTime(float seconds, Action action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) action();
}

engine::Coroutine WaitUtil::WaitForRealTime(float seconds, Action action) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (action) action();
}

engine::Coroutine WaitUtil::WaitForFrame(int frameCount, Action action) {
    // With frameCount 2 the action runs after the second end of frame.
    for (int i = 0; i < frameCount; ++i)
        co_await engine::WaitForEndOfFrame();
    if (action) action();
}

engine::Coroutine WaitUtil::WaitWhile(std::function<bool()> predicate, Action action) {
    // The engine:: prefix matters: an unqualified name would find this member function instead.
    co_await engine::WaitWhile(std::move(predicate));
    if (action) action();
}

engine::Coroutine WaitUtil::WaitUntil(std::function<bool()> predicate, Action action) {
    co_await engine::WaitUntil(std::move(predicate));
    if (action) action();
}

engine::Coroutine WaitUtil::WaitForYield(engine::Coroutine nested, Action action) {
    co_await std::move(nested);
    if (action) action();
}

}  // namespace Ostrel::Core
