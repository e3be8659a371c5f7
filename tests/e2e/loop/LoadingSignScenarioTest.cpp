// The loading panel on the real content: up while a level is built, gone once the level can be
// played, and never in the way of a tap.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/flow/GameManager.h"
#include "tests/e2e/ContentScenario.h"

using Game::GameManager;

namespace {

class LoadingSignScenario : public ContentScenario {
protected:
    LoadingSignScenario() : ContentScenario("loading") {}
    // Found through its canvas: a hidden object is not found by its path.
    static engine::GameObject* Panel() {
        engine::GameObject* canvas = engine::GameObject::Find("UI/Loading");
        engine::Transform* p = canvas ? canvas->GetTransform()->Find("Panel") : nullptr;
        return p ? p->GetGameObject() : nullptr;
    }
    // Waits for a build to start, then sees the panel up through it and gone after it.
    void ExpectShownWhileBuilding() {
        ASSERT_TRUE(RunUntil([] { return GameManager::inst && GameManager::inst->IsBuilding(); }, 60 * 15));
        Frame();
        engine::GameObject* panel = Panel();
        ASSERT_NE(panel, nullptr);
        int shown = 0, frames = 0;
        while (GameManager::inst->IsBuilding() && frames++ < 60 * 20) {
            shown += panel->IsActiveInHierarchy() ? 1 : 0;
            Frame();
        }
        ASSERT_FALSE(GameManager::inst->IsBuilding());
        EXPECT_GT(shown, 0) << "no loading panel during the build";
        EXPECT_GE(shown + 1, frames) << "the panel came and went during the build";
        Frame();
        EXPECT_FALSE(panel->IsActiveInHierarchy()) << "the panel outlived the build";
        for (auto* g : panel->GetComponentsInChildren<engine::ui::Graphic>(true))
            EXPECT_FALSE(g->GetRaycastTarget()) << g->GetGameObject()->GetName() << " takes taps";
    }
};

TEST_F(LoadingSignScenario, ShownWhileTheFirstLevelBuilds) {
    ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
    ExpectShownWhileBuilding();
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::Playing);
}

}  // namespace
