#pragma once
// What the game controller asks of the meta features above it: the level selection, the auction's
// record, the level list's stars, the daily reward, and the managers meta keeps under the controller.
// Meta installs these when it loads; until then the controller plays the plain level order.

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace Game {

class GameManager;

struct MetaHooks {
    // Run when the controller wakes and when it starts (meta adds its managers under it).
    std::vector<std::function<void(GameManager&)>> awake;
    std::vector<std::function<void(GameManager&)>> start;
    // The selection screen's level, put back in [0, count) first; none without a selection.
    std::function<std::optional<int>(int count)> selectedLevel;
    // The selection screen's level as it stands; none without a selection.
    std::function<std::optional<int>()> selectionLevel;
    // The level index a finished day was played on; none when not recorded.
    std::function<std::optional<int>(int day)> levelOfDay;
    // A level of the selection was finished on day (or skipped): the selection moves on.
    std::function<void(int day, bool skipped)> selectionLevelDone;
    std::function<void()> saveSelection;
    // Stars of a finished level for the level list.
    std::function<void(int stars)> levelListCompleted;
    // The auction's current entry; 0 with no auction.
    std::function<int(GameManager&)> auctionIndex;
    // Back at the menu on a later day: the daily reward may pop up.
    std::function<void()> checkDailyReward;

    static MetaHooks& Get() {
        static MetaHooks hooks;
        return hooks;
    }
    template <class R, class... A>
    static R Ask(const std::function<R(A...)>& f, R fallback, std::type_identity_t<A>... args) {
        return f ? f(args...) : fallback;
    }
    template <class... A>
    static void Tell(const std::function<void(A...)>& f, std::type_identity_t<A>... args) {
        if (f) f(args...);
    }
    static void Run(const std::vector<std::function<void(GameManager&)>>& list, GameManager& gm) {
        for (const auto& f : list)
            if (f) f(gm);
    }
};

}  // namespace Game
