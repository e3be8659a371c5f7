#pragma once
// What the stage asks of the game controller above it. The controller's module installs these when it
// loads; until then each answers as a game with no level loaded would.

#include <functional>

namespace Game {

struct StageHooks {
    // A returning customer brings a piece back to mend.
    std::function<bool()> repairLevel;
    std::function<bool()> revengeLevel;
    // The price-offer board keeps the customer on stage between levels.
    std::function<bool()> boardMode;
    // The level being played is an ice sculpture.
    std::function<bool()> iceLevel;
    // The game's day counter; -1 with no game controller.
    std::function<int()> day;

    static StageHooks& Get() {
        static StageHooks hooks;
        return hooks;
    }
    static bool Ask(const std::function<bool()>& f) { return f && f(); }
    static bool RepairLevel() { return Ask(Get().repairLevel); }
    static bool RevengeLevel() { return Ask(Get().revengeLevel); }
    static bool BoardMode() { return Ask(Get().boardMode); }
    static bool IceLevel() { return Ask(Get().iceLevel); }
    static int Day() { return Get().day ? Get().day() : -1; }
};

}  // namespace Game
