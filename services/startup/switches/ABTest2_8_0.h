/*
 * Static int switches read through tests that take only 1 as on, with step_complete_emoji the only
 * one on by default. IsRepairSculpture can also be turned on by an installed callback.
 */
#pragma once
// Switches of release 2.8.0: step-end popups.

#include <functional>

class ABTest2_8_0 {
public:
    static inline int repair_sculpture = 0;
    static inline int two_options_body = 0;
    static inline int tool_skins_free = 0;
    static inline int tool_skins_rv = 0;
    static inline int step_complete_emoji = 1;
    static inline int step_complete_word_anim = 0;
    // Starts at -1 and, unlike the switches, has no test here.
    static inline int blotIndex = -1;
    // The repair debug switch of the repeat-customer store; installed by that store.
    static inline std::function<bool()> DebugRepeatCustomerSource;

    // The callback is asked only when the switch is off, and is checked first because calling an
    // empty std::function throws.
    static bool IsRepairSculpture() {
        return repair_sculpture == 1 || (DebugRepeatCustomerSource && DebugRepeatCustomerSource());
    }
    static bool IsTwoOptionsBody() { return two_options_body == 1; }
    static bool IsToolSkinsFree() { return tool_skins_free == 1; }
    static bool IsToolSkinsRv() { return tool_skins_rv == 1; }
    static bool IsToolSkins() { return IsToolSkinsFree() || IsToolSkinsRv(); }
    static bool IsStepCompleteEmoji() { return step_complete_emoji == 1; }
    static bool IsStepCompleteWordAnim() { return step_complete_word_anim == 1; }
};
