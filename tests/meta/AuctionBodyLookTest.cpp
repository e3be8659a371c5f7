// The try-a-body popup's look on auction levels, and the studio objects that make room for the wall shelf.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "meta/DisplayShelfObjectController.h"
#include "meta/GameAuctionBodyPopupControl.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "services/startup/switches/ABTest2_9_0.h"

namespace {

using Game::GameManager;

class PopupLook : public ::testing::Test {
protected:
    // The popup stays inactive while its fields are filled, so the control first becomes active
    // with all of them set. Each test sets the switches first and then activates the popup, which
    // is when the look is applied.
    PopupLook() {
        popup_ = engine::GameObject::Create("Popup");
        popup_->SetActive(false);
        badge_ = engine::GameObject::Create("Video", popup_->GetTransform());
        label_ = engine::GameObject::Create("Label", popup_->GetTransform())
                     ->AddComponent<engine::ui::RectTransform>();
        oldBody_ = engine::GameObject::Create("Old", popup_->GetTransform());
        newBody_ = engine::GameObject::Create("New", popup_->GetTransform());
        auto* c = popup_->AddComponent<GameAuctionBodyPopupControl>();
        c->m_RV = badge_;
        c->ButtonText = label_;
        c->oldBody = oldBody_;
        c->newBody = newBody_;
    }
    // The switches and saved values are static and outlive the world, so they are put back here
    // for the tests that follow.
    ~PopupLook() override {
        GameManager::isAuctionLevel = false;
        ABTest2_6_0DataManager::auction_body_free = 0;
        ABTest2_9_0::contextual_rv = 0;
        engine::PlayerPrefs::DeleteAll();
    }
    engine::World world_;
    engine::GameObject *popup_ = nullptr, *badge_ = nullptr, *oldBody_ = nullptr, *newBody_ = nullptr;
    engine::ui::RectTransform* label_ = nullptr;
};

TEST_F(PopupLook, TheBadgeGoesOnlyWhereTheAuctionBodyIsFree) {
    struct Case {
        bool auction;
        int free;
        bool badge;
        float x;
    } cases[] = {
        {true, 1, false, 0.f}, {true, 0, true, 60.f}, {false, 1, true, 60.f}, {false, 0, true, 60.f}};
    // The label starts each pass at x = -5, which is neither expected result, so a position left
    // untouched cannot pass. With auction and free both set it must go to 0 and the badge must
    // hide; in the other three cases it goes to 60 beside the badge. Turning the popup off at the
    // end makes the next activation apply the look afresh.
    for (const Case& c : cases) {
        GameManager::isAuctionLevel = c.auction;
        ABTest2_6_0DataManager::auction_body_free = c.free;
        label_->SetAnchoredPosition(engine::Vec2(-5.f, 12.f));
        popup_->SetActive(true);
        EXPECT_EQ(badge_->IsActiveSelf(), c.badge) << c.auction << c.free;
        EXPECT_FLOAT_EQ(label_->GetAnchoredPosition().x, c.x) << c.auction << c.free;
        EXPECT_FLOAT_EQ(label_->GetAnchoredPosition().y, 12.f) << "only the label's x moves";
        popup_->SetActive(false);
    }
}

// With the switch on, the saved day decides: day 3 shows the new picture and day 2 the old one.
// The same popup is closed and reopened between the two, so the choice has to be made again at
// each opening.
TEST_F(PopupLook, TheNewBodyPictureShowsWithContextualVideos) {
    ABTest2_9_0::contextual_rv = 1;
    engine::PlayerPrefs::SetInt("day", 3);
    popup_->SetActive(true);
    EXPECT_TRUE(newBody_->IsActiveSelf());
    EXPECT_FALSE(oldBody_->IsActiveSelf());
    popup_->SetActive(false);
    engine::PlayerPrefs::SetInt("day", 2);
    popup_->SetActive(true);
    EXPECT_FALSE(newBody_->IsActiveSelf());
    EXPECT_TRUE(oldBody_->IsActiveSelf());
}

TEST(ShelfRoom, AnObjectMovesToItsShelfPlaceOnlyWhenTheShelfIsOn) {
    engine::World world;
    for (int shelf : {0, 1}) {
        ABTest2_9_0::display_shelf = shelf;
        engine::GameObject* go = engine::GameObject::Create("Trophy");
        // Inactive until the shelf place is set, because the move is expected on activation.
        go->SetActive(false);
        go->GetTransform()->SetLocalPosition(engine::Vec3(0.4f, 1.22f, 2.8f));
        auto* c = go->AddComponent<DisplayShelfObjectController>();
        c->initialPosition = engine::Vec3(0.4f, 0.97f, 2.8f);
        c->initialRotation = engine::Vec3(0.f, 90.f, 0.f);
        go->SetActive(true);
        const engine::Vec3 p = go->GetTransform()->GetLocalPosition();
        // With the switch at 0 the object keeps its own height of 1.22 and no turn; at 1 it drops
        // to 0.97 and turns 90 degrees about y.
        EXPECT_FLOAT_EQ(p.y, shelf ? 0.97f : 1.22f) << shelf;
        EXPECT_NEAR(go->GetTransform()->GetLocalEulerAngles().y, shelf ? 90.f : 0.f, 1e-3f) << shelf;
    }
    // The switch is static, so the loop's last value of 1 would carry over into later tests.
    ABTest2_9_0::display_shelf = 0;
}

}  // namespace
