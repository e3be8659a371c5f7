#include "devtools/DebugOptions.h"

#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/PaintingStep.h"

void DebugOptions::UnlockEverything() {
    PaintingStep::AddAdditionalItems = true;
    if (UnlockManager* m = UnlockManager::Instance()) {
        m->UnlockAll();
        m->DEBUGEverythingUnlocked = true;
    }
}

engine::DebugOptionContainer DebugOptions::Options() {
    engine::DebugOptionContainer c("DebugOptions");
    c.AddEnum(
        "AB Tests", "ABTestGroup", {"Base", "B", "C", "D", "E"}, {0, 1, 2, 3, 4},
        [] { return static_cast<int>(ABTestGroup()); },
        [](int g) { SetABTestGroup(static_cast<ABTest320Group>(g)); });
    c.AddAction("Unlocks", "UnlockEverything", [] { UnlockEverything(); });
    return c;
}
