/*
 * Static int switches whose tests take only 1 as on; all start at 0, so each test is false until a
 * value is written.
 */
#pragma once
// Switches of release 2.7.0: revenge levels and first-level skips.

class ABTest2_7_0 {
public:
    static inline int revenge_free = 0;
    static inline int revenge_rv = 0;
    static inline int lvl_one_skip_spray = 0;
    static inline int level_one_skip_accessories = 0;

    static bool IsRevengeFree() { return revenge_free == 1; }
    static bool IsRevengeRv() { return revenge_rv == 1; }
    // Either flag is enough, so 0 and 1 give true.
    static bool IsRevenge() { return IsRevengeFree() || IsRevengeRv(); }
    static bool IsSkipSpray() { return lvl_one_skip_spray == 1; }
    static bool IsSkipAccessories() { return level_one_skip_accessories == 1; }
    static bool IsOneLevelSkip() { return IsSkipSpray() || IsSkipAccessories(); }
};
