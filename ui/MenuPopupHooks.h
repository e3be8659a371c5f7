#pragma once
// The menu's popups that live above the screens (auction entry, revenge offer, shop tutorial, level
// screen). Each is one step of the menu popup chain: it gets a callback to call once when it is done,
// with true when its answer ends the chain. The meta features install their steps; an empty one passes.

#include <functional>

struct MenuPopupHooks {
    using End = std::function<void(bool)>;
    using Step = std::function<void(End)>;

    static inline Step showTutorialShop;
    static inline Step showAuction;
    static inline Step showRevenge;
    static inline Step showLevelPopup;

    static void Clear() { showTutorialShop = showAuction = showRevenge = showLevelPopup = nullptr; }
};
