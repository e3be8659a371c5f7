#pragma once
// What the game controller and the step sequencer ask of the screens and steps above them. The module
// that answers a hook installs it (the UI root when it wakes, a step's own source at load); until then
// the flow goes on without it, as a game with no screens would.

#include <functional>
#include <vector>

namespace engine {
class Component;
}

namespace Game {

struct FlowHooks {
    // The menu comes back: the clay bar hides and forgets the pieces it counted.
    std::function<void()> leaveClayBar;
    // A level is being built: its clay bar may show again, whatever the last level left behind.
    std::function<void()> restartClayBar;
    // Opens the daily-reward screen.
    std::function<void()> showDailyReward;
    // A step has ended: shows the popup the switches choose, which calls gone when it closes. Null when
    // there is none to show.
    std::function<engine::Component*(std::function<void()> gone)> showStepEndPopup;
    // What the steps above keep from one level to the next and a new sequence or a restart clears.
    std::vector<std::function<void()>> levelReset;

    static FlowHooks& Get() {
        static FlowHooks hooks;
        return hooks;
    }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
    static void ResetLevel() {
        for (const auto& f : Get().levelReset)
            Call(f);
    }
};

}  // namespace Game
