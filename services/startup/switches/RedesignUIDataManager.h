/*
 * Keeps six independent UI switches as shared static ints and reports each as on only at 1.
 */
#pragma once
// Switches of the UI redesign.

class RedesignUIDataManager {
public:
    // The start-up pass offers each field's present value as the default, so these zeros stay when
    // no remote value arrives.
    static inline int tie_dye_bar = 0;
    static inline int diy_joystick_bar = 0;
    static inline int acrylic_nails_bar = 0;
    static inline int room_redesign = 0;
    static inline int coins_use_changes = 0;
    static inline int details_sculpting_changes = 0;

    static bool IsTieDyeUI() { return tie_dye_bar == 1; }
    static bool IsDIYJoystickUI() { return diy_joystick_bar == 1; }
    static bool IsAcrylicUI() { return acrylic_nails_bar == 1; }
    static bool IsRoomRedesign() { return room_redesign == 1; }
    static bool IsCoinsUseChanges() { return coins_use_changes == 1; }
    static bool IsDetailsChanges() { return details_sculpting_changes == 1; }
};
