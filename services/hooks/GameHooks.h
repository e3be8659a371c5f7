#pragma once
// What the services ask of the game above them. The game controller installs these at start; until it
// does, each answers as a game with no level loaded would.

#include <functional>
#include <string>

struct GameHooks {
    std::function<bool()> isClayLevel;
    std::function<bool()> isAuctionLevel;
    // Clay levels without rewarded videos: the remote "include_rvs" is 0.
    std::function<bool()> rewardedVideosExcluded;
    // A VIP level is being played or has just ended.
    std::function<bool()> vipLevelInPlay;
    // True once when the next interstitial is to be skipped (the flag is cleared by the call).
    std::function<bool()> consumeIgnoreNextInterstitial;
    // Price-offer board mode of the game controller.
    std::function<bool()> boardMode;
    // Takes (true) or gives back (false) one level of the game's counted pause.
    std::function<void(bool)> pauseGame;
    // The game's day counter.
    std::function<int()> gameDay;
    // Decoration kind name of a studio level (1-based).
    std::function<std::string(int)> shopItemTypeName;
    // Which unlock list the glow and clay tests choose; -1: none of them is on.
    std::function<int()> glowUnlockList;
    // A glow item or glow clay was bought: ("clay" | "item", "coins" | "RV").
    std::function<void(const std::string&, const std::string&)> glowSelected;
    // A studio decoration was bought: (kind, payment, level, amount).
    std::function<void(const std::string&, const std::string&, int, int)> storeDecoration;

    static GameHooks& Get() {
        static GameHooks hooks;
        return hooks;
    }
    // Reads a hook, or the fallback when the game installed none.
    template <class R, class... A>
    static R Ask(const std::function<R(A...)>& f, R fallback, A... args) {
        return f ? f(args...) : fallback;
    }
};
