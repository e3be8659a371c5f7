#include <gtest/gtest.h>

#include "devtools/DebugOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/PaintingStep.h"

TEST(DebugOptions, GroupAndUnlockEverything) {
    DebugOptions::SetABTestGroup(ABTest320Group::E);
    EXPECT_EQ(DebugOptions::ABTestGroup(), ABTest320Group::E);
    EXPECT_TRUE(ABTest_3_2_0::NewLevelIsList);
    EXPECT_FALSE(ABTest_3_2_0::NewSculptingGems);
    DebugOptions::SetABTestGroup(ABTest320Group::Base);
    EXPECT_FALSE(ABTest_3_2_0::NewLevelIsList);

    engine::World world;
    engine::PlayerPrefs::DeleteAll();
    engine::GameObject* go = engine::GameObject::Create("UnlockManager");
    go->SetActive(false);
    auto* m = go->AddComponent<UnlockManager>();
    m->allUnlocks.assign(3, {});
    m->allUnlocks[2].unlocks.push_back({"gift", UnlockManager::UnlockType::LockedUntilMet, false, {}});
    go->SetActive(true);
    PaintingStep::AddAdditionalItems = false;
    DebugOptions::UnlockEverything();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gift", 0), UnlockManager::itemUnlockedSaveValue);
    EXPECT_TRUE(m->DEBUGEverythingUnlocked);
    EXPECT_TRUE(PaintingStep::AddAdditionalItems);
    EXPECT_EQ(DebugOptions::Options().Options().size(), 2u);
}
