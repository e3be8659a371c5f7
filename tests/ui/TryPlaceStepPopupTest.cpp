// The try-a-step offer's own rules: where its canvas goes while it is up, and a tap with no advert door.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/stage/CanvasMainCamera.h"
#include "ui/TryPlaceStepPopup.h"

namespace {

using engine::ui::RenderMode;

// Each test gets a fresh scene: one UI object carrying both a camera-space canvas and the
// component that binds it to the main camera, and a separate object for the offer, which is handed
// its popup and that binding directly.
class TryPlaceStepPopupTest : public ::testing::Test {
protected:
    TryPlaceStepPopupTest() {
        engine::GameObject* ui = engine::GameObject::Create("UI");
        canvas = ui->AddComponent<engine::ui::Canvas>();
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        binding = ui->AddComponent<CanvasMainCamera>();
        engine::GameObject* go = engine::GameObject::Create("TryStep");
        offer = go->AddComponent<TryPlaceStepPopup>();
        offer->popup = engine::GameObject::Create("Popup");
        offer->canvasMainCamera = binding;
    }

    // Constructed before the constructor body runs, so a world already exists when the objects are
    // created.
    engine::World world;
    engine::ui::Canvas* canvas = nullptr;
    CanvasMainCamera* binding = nullptr;
    TryPlaceStepPopup* offer = nullptr;
};

TEST_F(TryPlaceStepPopupTest, WhileUpItsCanvasLeavesTheCameraWhenSetTo) {
    struct Case {
        bool move;
        RenderMode whileUp;
        bool boundWhileUp;
    } cases[] = {{true, RenderMode::ScreenSpaceOverlay, false}, {false, RenderMode::ScreenSpaceCamera, true}};
    for (const Case& c : cases) {
        // Both cases run on one canvas and one offer, so the mode is set again here and neither
        // pass depends on what the other left behind.
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        offer->moveCanvasToOverlay = c.move;
        offer->ShowPopup();
        EXPECT_TRUE(offer->IsShown()) << c.move;
        EXPECT_EQ(canvas->GetOwnRenderMode(), c.whileUp) << c.move;
        EXPECT_EQ(binding->IsEnabled(), c.boundWhileUp) << c.move;
        offer->HidePopup();
        EXPECT_FALSE(offer->IsShown()) << c.move;
        EXPECT_TRUE(binding->IsEnabled()) << "bound again once hidden, " << c.move;
    }
}

TEST_F(TryPlaceStepPopupTest, ATapWithNoAdvertDoorSkipsTheStepWithAnError) {
    // The capture must exist before the tap for the error to be found in it; the fixture creates
    // no advert object, which is what leads to the error.
    engine::Log::Capture log;
    offer->ShowPopup();
    offer->OnTapTry();
    EXPECT_FALSE(offer->IsShown());
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "no advert door"));
}

}  // namespace
