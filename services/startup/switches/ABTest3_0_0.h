/*
 * Keeps process-wide feature switches and answers queries on them; a grouped query is true as soon
 * as one of its forms is on.
 */
#pragma once
// Switches of release 3.0.0: decorations, tutorials, baking and looks.

#include <functional>

class ABTest3_0_0 {
public:
    // The Switches start-up module assigns the eight int switches again, so a new default must be
    // changed there too.
    static inline int _300decorations_free = 0;
    static inline int _300decorations_coins = 1;
    static inline int _300decorations_rv = 0;
    static inline int _300tutorial_day2 = 0;
    static inline int _300tutorial_day3 = 1;
    static inline int bake_clay = 0;
    static inline int more_apps_button = 0;
    static inline int pink_background = 0;
    static inline bool MoreAppsReady = false;
    // Empty until assigned, and calling an empty std::function throws, so test it before the call.
    static inline std::function<void()> onMoreAppsReady;

    static bool Decorations_free() { return _300decorations_free == 1; }
    static bool Decorations_coins() { return _300decorations_coins == 1; }
    static bool Decorations_rv() { return _300decorations_rv == 1; }
    // The defaults 0, 1 and 0 give true through the coin form.
    static bool Exaggerated_3D_decorations() {
        return Decorations_free() || Decorations_coins() || Decorations_rv();
    }
    static bool Tutorial_day2() { return _300tutorial_day2 == 1; }
    static bool Tutorial_day3() { return _300tutorial_day3 == 1; }
    static bool Idle_mechanic_tutorial() { return Tutorial_day2() || Tutorial_day3(); }
    // Any non-zero value picks one of the baking variants.
    static bool Bake_clay() { return bake_clay != 0; }
    static bool More_apps_button() { return more_apps_button == 1; }
    static bool Pink_background() { return pink_background == 1; }
};
