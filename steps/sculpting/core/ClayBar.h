#pragma once
// What the sculpting core asks of the screens' clay bar. The screens install these when they start; until
// then every call does nothing, so the sculpting core never depends on the UI being there.

#include <functional>

#include "ui/UIManager.h"

struct ClayBarHooks {
    static inline std::function<void(int)> showWud;           // shows mud piece 1..3
    static inline std::function<void()> clayInit;             // sets the bar up for a step
    static inline std::function<void(int)> checkClayBarFull;  // with the pieces shown so far
    static inline std::function<void()> hideClayBar;
    static inline int& flyMud = UIManager::flyMud;  // pieces shown so far; reset by the bar's set-up
    static inline bool& sendClayBarFull = UIManager::isSendClayBarFull;  // the full bar was reported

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
