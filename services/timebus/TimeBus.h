#pragma once
// A once-a-second ticker that slow periodic checks share: each registered action runs once per pass, in
// registration order, and the passes follow scaled time (they stop while the game is paused).

#include <functional>
#include <vector>

#include "engine/async/Coroutine.h"
#include "foundation/core/GameSingleton.h"

class TimeBus : public MonoSingleton<TimeBus> {
public:
    // An action is known by its key (usually the registering object), so it can be taken off again.
    using Key = const void*;
    static constexpr float kPassSeconds = 1.f;

    bool Register(Key key, std::function<void()> action, bool autoInvoke);
    bool UnRegister(Key key);
    size_t Count() const { return actions.size(); }

    void Start() override;

private:
    struct Entry {
        Key key;
        std::function<void()> action;
    };
    engine::Coroutine Bus();
    std::vector<Entry> actions;
};
