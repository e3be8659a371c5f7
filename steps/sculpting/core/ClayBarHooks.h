#pragma once
// What the sculpting core asks of the screens' clay bar. The screens install these when they start; until
// then every call does nothing, so the sculpting core never depends on the UI being there. The bar's
// counters live here, below the screens, so both sides share them without the core naming the UI.

#include <functional>

struct ClayBarHooks {
    static inline std::function<void(int)> showWud;           // shows mud piece 1..3
    static inline std::function<void()> clayInit;             // sets the bar up for a step
    static inline std::function<void(int)> checkClayBarFull;  // with the pieces shown so far
    static inline std::function<void()> hideClayBar;
    static inline int flyMud = 0;                // pieces shown so far; reset by the bar's set-up
    static inline bool sendClayBarFull = false;  // the full bar was reported
    static inline bool addClay = false;          // a piece past the third earned extra clay
    static inline bool isShowClay = false;       // the bar is on screen for this step

    static void ShowWud(int piece) {
        if (showWud) showWud(piece);
    }
    static void ClayInit() {
        flyMud = 0;
        if (clayInit) clayInit();
    }
    static void CheckClayBarFull(int pieces) {
        if (checkClayBarFull) checkClayBarFull(pieces);
    }
    static void HideClayBar() {
        if (hideClayBar) hideClayBar();
    }
};
