#pragma once
// What the game controller and the step sequencer ask of the clay steps above them: the repeat-customer
// store and the oven the sequencer adds. The clay module installs these when it loads; until then the
// game plays as if no customer ever came back.

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Component;
}

namespace Game {

struct ClayHooks {
    // The stored piece a returning customer brings back.
    struct RepeatVisit {
        int levelIndex = 0;
        std::string levelResource;
    };

    std::function<bool()> repeatCustomerReady;
    std::function<std::optional<RepeatVisit>()> repeatVisit;
    std::function<int()> repeatCustomerCount;
    // Developer switch: always the same repair level.
    std::function<bool()> debugRepeatCustomer;
    // Whether the level now built may store its finished piece for a later visit.
    std::function<void(bool)> allowRecordingCustomer;
    // An oven the sequencer added takes the level's model.
    std::function<void(engine::Component*)> prepareAddedBake;

    static ClayHooks& Get() {
        static ClayHooks hooks;
        return hooks;
    }
    static bool Ask(const std::function<bool()>& f) { return f && f(); }
    static bool RepeatCustomerReady() { return Ask(Get().repeatCustomerReady); }
    static std::optional<RepeatVisit> Visit() {
        return Get().repeatVisit ? Get().repeatVisit() : std::nullopt;
    }
    static int RepeatCustomerCount() { return Get().repeatCustomerCount ? Get().repeatCustomerCount() : 0; }
    static bool DebugRepeatCustomer() { return Ask(Get().debugRepeatCustomer); }
    static void AllowRecordingCustomer(bool on) {
        if (Get().allowRecordingCustomer) Get().allowRecordingCustomer(on);
    }
};

}  // namespace Game
