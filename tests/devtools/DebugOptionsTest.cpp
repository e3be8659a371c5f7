#include <gtest/gtest.h>

#include "devtools/DebugOptions.h"
#include "services/ads/UnlockManager.h"
#include "steps/decorating/PaintingStep.h"

TEST(DebugOptions, GroupAndUnlockEverything) {
    DebugOptions::SetABTestGroup(ABTest320Group::E);
    EXPECT_EQ(DebugOptions::ABTestGroup(), ABTest320Group::E);
    EXPECT_TRUE(ABTest_3_2_0::NewLevelIsList);
    EXPECT_FALSE(ABTest_3_2_0::NewSculptingGems);
    DebugOptions::SetABTestGroup(ABTest320Group::Base);
    EXPECT_FALSE(ABTest_3_2_0::NewLevelIsList);

    PaintingStep::AddAdditionalItems = false;
    DebugOptions::UnlockEverything();
    EXPECT_TRUE(UnlockManager::everythingUnlocked);
    EXPECT_TRUE(UnlockManager::DEBUGEverythingUnlocked);
    EXPECT_TRUE(PaintingStep::AddAdditionalItems);
    EXPECT_EQ(DebugOptions::Options().Options().size(), 2u);
}
