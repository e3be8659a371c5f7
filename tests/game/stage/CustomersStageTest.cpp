// The customer stage on the shipped customer bundles: spawning, dressing, the walk to the desk, the end of
// a level with its reaction by stars, the goodbye, and a missing bundle.

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/behaviours/AutoRotate.h"
#include "game/flow/GameManager.h"
#include "game/stage/CharacterEmotion.h"
#include "game/stage/Customer.h"
#include "game/stage/Customers.h"
#include "game/stage/Portrait.h"
#include "services/startup/switches/ABTest2_8_0.h"

namespace {

using Game::Customer;
using Game::Customers;

// Builds a whole customer stage in code, with locators in place of a scene and real bundles and
// prefabs from the content folder. Tests call Init first, then Play, Finish or SayByeAndGo, and
// step the world to let the delays pass.
class CustomersStageTest : public ::testing::Test {
protected:
    CustomersStageTest() {
        // The root comes first because the prefabs below are loaded by paths relative to it.
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        world = std::make_unique<engine::World>();
        auto* go = engine::GameObject::Create("Customers");
        // The stage stays inactive until its fields are filled, so that it does not wake up with
        // missing locators.
        go->SetActive(false);
        stage = go->AddComponent<Customers>();
        auto loc = [&](const char* name, engine::Vec3 p, bool active = true) {
            auto* l = engine::GameObject::Create(name, go->GetTransform());
            l->GetTransform()->SetPosition(p);
            l->SetActive(active);
            return l->GetTransform();
        };
        // The customer walks along x: 3 units from the start to the desk and 3 more to the door.
        stage->customerStartLocator = loc("Start", {-3, 0, 1});
        stage->customerDeskLocator = loc("Desk", {0, 0, 1});
        stage->customerResultLocator = loc("Result", {0.5f, 0, 1});
        stage->customerByeLocator = loc("Bye", {3, 0, 1});
        stage->resultLocator = loc("Piece", {0, 1, 0});
        stage->resultGiftLocator = loc("Gift", {0, 1, -0.5f});
        stage->resultVip = loc("Vip", {1, 1, 0});
        stage->resultPortrait = loc("Portrait", {-1, 1, 0});
        stage->emotionsPrefab = engine::Resources::Load<engine::GameObject>("stage/EmotionBubble");
        stage->portraitPrefab = engine::Resources::Load<engine::GameObject>("stage/HeldPortrait");
        stage->vipPrefab = engine::Resources::Load<engine::GameObject>("stage/VipStar");
        // Two spellings are listed because the figures name their bones differently: the hulk's
        // start with "TK", the chef's with "TP". The one found in the bundle becomes the look-at
        // transform.
        stage->lookAtResultTransform = {"TP Neck", "TK Neck"};
        snow = engine::GameObject::Create("Snow", go->GetTransform());
        stage->snowFX = snow;
        // This is the prefab; the copy made for a repair level hangs under the root set on the
        // next line, where Turntable() looks for it.
        stage->HeadRotationAxis = engine::Resources::Load<engine::GameObject>("stage/Turntable");
        stage->HeadRotationAxisRoot = loc("TurntableRoot", {0, 0, 0});
        go->SetActive(true);
    }
    // The repair switches are static and would leak into the next test. Resetting them here covers
    // tests that stop at a failed ASSERT too. The world is dropped before the content root is
    // cleared, and the portrait texture, a member, outlives both steps.
    ~CustomersStageTest() override {
        Game::GameManager::isRepairSculptures = false;
        ABTest2_8_0::repair_sculpture = 0;
        world.reset();
        engine::Content::SetRoot("");
    }
    // Fixes the arguments most tests do not care about; a test that needs another request colour
    // calls stage->Init directly.
    void Init(const std::string& who, const std::string& request, bool vip, bool gift = false,
              Game::ELevelMode mode = Game::ELevelMode::Normal_Sculpt) {
        stage->Init(0, who, request, engine::Color(0, 0, 0, 1), &portrait, engine::Color(1, 0, 0, 1), vip,
                    gift, mode);
    }
    // Returns null when no turntable has been made, which is how a test tells a normal level from
    // a repair level.
    engine::GameObject* Turntable() const {
        engine::Transform* root = stage->HeadRotationAxisRoot.Get();
        return root->GetChildCount() > 0 ? root->GetChild(0)->GetGameObject() : nullptr;
    }
    std::unique_ptr<engine::World> world;
    Customers* stage = nullptr;
    engine::GameObject* snow = nullptr;
    engine::Texture2D portrait{8, 8};
};

TEST_F(CustomersStageTest, AMissingBundleIsLoggedAndTheLevelGoesOnWithoutACustomer) {
    // Capturing starts before Init so that the load error is caught.
    engine::Log::Capture log;
    Init("customer_none", "hulk_request", false);
    // The text is matched as the stage logs it, spelling included.
    EXPECT_TRUE(log.Contains("Coulnd't load customer bundle: "));
    EXPECT_EQ(stage->GetCustomer(), nullptr);
    EXPECT_EQ(stage->GetEmotions(), nullptr);
    // From here on the stage is driven through a whole level without a customer. Finish gives up
    // before marking the level finished, and the last call has nothing to check beyond returning
    // normally.
    stage->Play(0.f);
    world->RunFor(0.2f);
    stage->Finish(nullptr, 3);
    EXPECT_TRUE(log.Contains("Cannot finish, no customer. Aborting"));
    EXPECT_FALSE(stage->IsFinished());
    stage->SayByeAndGo(false, true, true, true, true, true);
}

TEST_F(CustomersStageTest, TheCustomerComesDressedWalksToTheDeskAndShowsItsOrder) {
    Init("customer_hulk", "hulk_request", false);
    Customer* c = stage->GetCustomer();
    ASSERT_NE(c, nullptr);
    // Init alone places the customer at the start locator; it does not move until Play.
    EXPECT_NEAR(glm::length(c->GetTransform()->GetPosition() - stage->customerStartLocator->GetPosition()),
                0.f, 1e-5f);
    EXPECT_FALSE(stage->IsShortCustomer()) << "the figure has its capsule";
    ASSERT_NE(stage->GetLookAt(), nullptr);
    EXPECT_EQ(stage->GetLookAt()->GetGameObject()->GetName(), "TK Neck");
    ASSERT_NE(stage->GetPortrait(), nullptr);
    EXPECT_EQ(stage->GetPortrait()->GetTransform()->GetParent()->GetGameObject()->GetName(), "TK L Hand");
    Game::CharacterEmotion* bubble = stage->GetEmotions();
    ASSERT_NE(bubble, nullptr);
    // Hanging under the look-at bone makes the bubble move along with the customer's head.
    EXPECT_TRUE(bubble->GetTransform()->IsChildOf(stage->GetLookAt()));
    EXPECT_FALSE(bubble->GetGameObject()->IsActiveSelf()) << "hidden until the customer is at the desk";
    // The text is already set while the bubble is hidden, so arriving at the desk merely has to
    // show it.
    EXPECT_EQ(bubble->currentEmotion, Game::CharacterEmotion::Type::Text);
    EXPECT_EQ(bubble->currentEmotionText, "hulk_request");
    EXPECT_EQ(stage->GetVip(), nullptr);

    // With a delay of 0.2 s the customer still stands at 0.1 s and walks at 0.3 s. Three units at
    // 5.1 per second take about 0.6 s, so by 1.3 s it has reached the desk.
    stage->Play(0.2f);
    world->RunFor(0.1f);
    EXPECT_FALSE(c->isWalking()) << "the walk waits for its delay";
    world->RunFor(0.2f);
    EXPECT_TRUE(c->isWalking());
    world->RunFor(1.f);
    EXPECT_TRUE(c->isIdle());
    EXPECT_NEAR(glm::length(c->GetTransform()->GetPosition() - stage->customerDeskLocator->GetPosition()),
                0.f, 1e-5f);
    EXPECT_TRUE(bubble->GetGameObject()->IsActiveSelf());
}

TEST_F(CustomersStageTest, TheReactionFollowsTheStars) {
    struct Case {
        int stars;
        Customer::State state;
        Game::CharacterEmotion::Type emotion;
    } cases[] = {{0, Customer::State::Unhappy, Game::CharacterEmotion::Type::Unhappy},
                 {1, Customer::State::Neutral, Game::CharacterEmotion::Type::Neutral},
                 {2, Customer::State::Happy, Game::CharacterEmotion::Type::Happy},
                 {3, Customer::State::Happy, Game::CharacterEmotion::Type::Happy}};
    for (const Case& k : cases) {
        // Reset removes the customer of the previous case, so each pass starts with an empty
        // stage.
        stage->Reset();
        Init("customer_bride", "", false, k.stars == 3);
        Customer* c = stage->GetCustomer();
        ASSERT_NE(c, nullptr);
        auto* piece = engine::GameObject::Create("Piece");
        stage->Finish(piece, k.stars);
        // On a gift level the finished piece is shown at the gift locator, otherwise at the normal
        // one.
        engine::Transform* shown = k.stars == 3 ? stage->resultGiftLocator.Get() : stage->resultLocator.Get();
        EXPECT_EQ(piece->GetTransform()->GetParent(), shown);
        EXPECT_TRUE(shown->GetGameObject()->IsActiveSelf());
        // Finish takes the waving idle out of the customer's list, so a later random draw cannot
        // pick it.
        for (const auto& idle : c->idles)
            EXPECT_NE(idle.stateName, "IdleWave") << "no waving once the piece is shown";
        EXPECT_FALSE(stage->GetEmotions()->GetGameObject()->IsActiveSelf());
        // 0.4 s and then 0.6 s after Finish lie on either side of the half-second wait, so a
        // reaction that is too early or too late fails.
        world->RunFor(0.4f);
        EXPECT_EQ(c->GetState(), Customer::State::Idle) << "the reaction waits half a second";
        world->RunFor(0.2f);
        EXPECT_EQ(c->GetState(), k.state);
        // The bubble does not come up by itself here; asking for it shows the emotion that matches
        // the stars.
        stage->ShowCustomerEmotion(true);
        EXPECT_EQ(stage->GetEmotions()->currentEmotion, k.emotion);
        EXPECT_TRUE(stage->GetEmotions()->GetGameObject()->IsActiveSelf());
    }
}

TEST_F(CustomersStageTest, AVipWithoutRequestAsksForSomethingSpecialAndHoldsTheProp) {
    Init("customer_chef", "", true);
    ASSERT_NE(stage->GetCustomer(), nullptr);
    // With no request of its own, a VIP's bubble falls back to this line.
    EXPECT_EQ(stage->GetEmotions()->currentEmotionText, "vipspeech");
    ASSERT_NE(stage->GetVip(), nullptr);
    EXPECT_EQ(stage->GetVip()->GetTransform()->GetParent()->GetGameObject()->GetName(), "TP R Hand");
    // Reset takes effect at once: both getters are null without a step of the world.
    stage->Reset();
    EXPECT_EQ(stage->GetVip(), nullptr);
    EXPECT_EQ(stage->GetCustomer(), nullptr);
}

TEST_F(CustomersStageTest, SayingByeCarriesThePieceAwayAndTheCustomerIsGoneAtTheDoor) {
    Init("customer_punk", "", false);
    // A Ref turns null when its object is destroyed, so the customer and the piece can still be
    // asked about after they are gone. A plain pointer would dangle.
    engine::Ref<Customer> c = stage->GetCustomer();
    ASSERT_NE(c.Get(), nullptr);
    auto* piece = engine::GameObject::Create("Piece");
    engine::Ref<engine::GameObject> pieceRef = piece;
    stage->Finish(piece, 2);
    stage->SayByeAndGo(false, true, true, true, true, false);
    // The stage lets go of the customer as soon as the goodbye starts and keeps it as the previous
    // one. The slot is then free for a new customer while the old one is still walking out.
    EXPECT_EQ(stage->GetCustomer(), nullptr);
    EXPECT_EQ(stage->GetPreviousCustomer(), c.Get());
    EXPECT_EQ(stage->GetPortrait(), nullptr);
    EXPECT_EQ(stage->LeavingCount(), 1u);
    // Finish had put the piece under its locator; now it hangs on the customer, so it is destroyed
    // together with it at the door.
    EXPECT_TRUE(piece->GetTransform()->IsChildOf(c->GetTransform())) << "in the customer's hand";
    EXPECT_EQ(stage->GetEmotions()->currentEmotionText, "bye");
    // Two seconds cover the goodbye and the walk; after that nothing may be left on the leaving
    // list.
    world->RunFor(2.f);
    EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(pieceRef.Get(), nullptr);
    EXPECT_EQ(stage->LeavingCount(), 0u);
}

TEST_F(CustomersStageTest, TheBubbleSaysTheRequestInItsColourAndOnlyAVipFallsBackToItsLine) {
    struct Case {
        bool vip;
        const char* request;
        Game::CharacterEmotion::Type shown;
        const char* text;
    } cases[] = {{false, "", Game::CharacterEmotion::Type::Idle, ""},
                 {false, "hulk_request", Game::CharacterEmotion::Type::Text, "hulk_request"},
                 {true, "", Game::CharacterEmotion::Type::Text, "vipspeech"},
                 {true, "hulk_request", Game::CharacterEmotion::Type::Text, "hulk_request"}};
    // Orange differs from the black that the Init helper passes, so a colour that was not handed
    // through would show.
    const engine::Color orange(1.f, 0.5f, 0.f, 1.f);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.request) + (k.vip ? " vip" : ""));
        stage->Reset();
        stage->Init(0, "customer_chef", k.request, orange, &portrait, engine::Color(1, 0, 0, 1), k.vip, false,
                    Game::ELevelMode::Normal_Sculpt);
        Game::CharacterEmotion* bubble = stage->GetEmotions();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->currentEmotion, k.shown);
        // An idle bubble has no text, so there is no colour or wording to compare.
        if (k.shown != Game::CharacterEmotion::Type::Text) continue;
        EXPECT_EQ(bubble->currentEmotionText, k.text);
        ASSERT_NE(bubble->emotionText.Get(), nullptr);
        EXPECT_EQ(bubble->emotionText->GetColor(), orange);
    }
}

TEST_F(CustomersStageTest, ANewCustomerHidesTheLastPieceAndSnowFallsOnlyOnIceLevels) {
    struct Case {
        Game::ELevelMode mode;
        bool snows;
    } cases[] = {{Game::ELevelMode::Ice_Sculpt, true}, {Game::ELevelMode::Normal_Sculpt, false}};
    // The ice level runs first, so the second case also proves that snow left on by an earlier
    // level is switched off again.
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        stage->Reset();
        // Both locators are switched on by hand after Reset, so it has to be Init that hides them.
        stage->resultLocator->GetGameObject()->SetActive(true);
        stage->resultGiftLocator->GetGameObject()->SetActive(true);
        Init("customer_hulk", "", false, false, k.mode);
        EXPECT_FALSE(stage->resultLocator->GetGameObject()->IsActiveSelf());
        EXPECT_FALSE(stage->resultGiftLocator->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(snow->IsActiveSelf(), k.snows);
    }
}

TEST_F(CustomersStageTest, TheBundlesOwnCustomerIsTheOneThatPlays) {
    Init("customer_bride", "", false);
    Customer* c = stage->GetCustomer();
    ASSERT_NE(c, nullptr);
    engine::Transform* root = c->GetTransform();
    // Climbs to the topmost object below the stage, the root of this customer's figure, because
    // the component may sit deeper in the bundle. Inactive objects are counted as well, so a
    // switched-off duplicate would be found.
    while (root->GetParent() && root->GetParent() != stage->GetTransform())
        root = root->GetParent();
    EXPECT_EQ(root->GetGameObject()->GetComponentsInChildren<Customer>(true).size(), 1u)
        << "a second customer component would fight the first over the animator";
}

TEST_F(CustomersStageTest, ARepairLevelShowsTheRequestAtOnceWithItsFlagAndAStillTurntable) {
    // Both switches are set before Init, which decides there how the level is dressed.
    Game::GameManager::isRepairSculptures = true;
    ABTest2_8_0::repair_sculpture = 1;
    Init("customer_hulk", "fix_my_bust", false);
    Game::CharacterEmotion* bubble = stage->GetEmotions();
    ASSERT_NE(bubble, nullptr);
    // Play has not been called, so the customer is still at the start; on an ordinary level the
    // bubble would be hidden at this point.
    EXPECT_TRUE(bubble->GetGameObject()->IsActiveSelf()) << "the repair request is up before the walk";
    EXPECT_EQ(bubble->currentEmotionText, "fix_my_bust");
    ASSERT_NE(bubble->RepairSculptures_flag.Get(), nullptr);
    EXPECT_TRUE(bubble->RepairSculptures_flag->IsActiveSelf());
    engine::GameObject* turntable = Turntable();
    ASSERT_NE(turntable, nullptr);
    ASSERT_NE(turntable->GetComponent<AutoRotate>(), nullptr);
    // The component is present but disabled, so the turntable can be set turning later without
    // adding anything.
    EXPECT_FALSE(turntable->GetComponent<AutoRotate>()->IsEnabled()) << "the bust waits still on the table";

    stage->Reset();
    // Only this flag is cleared while repair_sculpture stays 1, which shows that the switch alone
    // does not make a repair level.
    Game::GameManager::isRepairSculptures = false;
    Init("customer_hulk", "hulk_request", false);
    EXPECT_FALSE(stage->GetEmotions()->RepairSculptures_flag->IsActiveSelf());
    EXPECT_FALSE(stage->GetEmotions()->GetGameObject()->IsActiveSelf());
    // Nothing has stepped the world since Reset, so the old turntable must leave its root at once
    // and not at the end of a frame.
    EXPECT_EQ(Turntable(), nullptr) << "the turntable goes with the repair level";
}

}  // namespace
