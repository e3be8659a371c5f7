/*
 * Keeps a list of keyed actions and runs them from a coroutine, pass after pass. Register adds an
 * action and UnRegister takes it off, while a running pass works on its own copy of the list.
 * Start launches the coroutine, whose loop has no exit.
 */
#include "services/timebus/TimeBus.h"

#include <algorithm>

#include "engine/core/Reflection.h"

bool TimeBus::Register(Key key, std::function<void()> action, bool autoInvoke) {
    // The first action under a key stays; a second is refused and not invoked.
    if (std::any_of(actions.begin(), actions.end(), [key](const Entry& e) { return e.key == key; }))
        return false;
    actions.push_back({key, action});
    if (action && autoInvoke) action();
    return true;
}

bool TimeBus::UnRegister(Key key) {
    const size_t before = actions.size();
    std::erase_if(actions, [key](const Entry& e) { return e.key == key; });
    return actions.size() != before;
}

void TimeBus::Start() {
    StartCoroutine(Bus());
}

engine::Coroutine TimeBus::Bus() {
    for (;;) {
        // A copy: an action that changes the list takes effect from the next pass.
        const std::vector<Entry> pass = actions;
        for (const Entry& e : pass)
            if (e.action) e.action();
        co_await engine::WaitForSeconds(kPassSeconds);
    }
}

ENGINE_TYPE(TimeBus, "TimeBus", engine::Component) {}
