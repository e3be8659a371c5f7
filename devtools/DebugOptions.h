#pragma once
// The game's own entries of the debug panel.

#include "platform/debugpanel/DebugPanel.h"
#include "services/startup/switches/ABTest_3_2_0.h"

class DebugOptions {
public:
    // The level-list test group: reading asks the switches' holder, setting moves its switches.
    static ABTest320Group ABTestGroup() { return ABTest_3_2_0::GetGroup(); }
    static void SetABTestGroup(ABTest320Group g) { ABTest_3_2_0::SetGroup(g); }
    static void UnlockEverything();
    // The entries as one container for the panel.
    static engine::DebugOptionContainer Options();
};
