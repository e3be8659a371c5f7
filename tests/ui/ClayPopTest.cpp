// The clay-level offer: the video start, and the skip that waits for the SDK's interstitial flow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "platform/sdk/PublisherSdk.h"
#include "tests/ui/FakeAds.h"
#include "ui/ClayPop.h"

using namespace engine;
using Game::GameManager;

namespace {

// Opens a ClayPop offer against a fake video source and a freshly reset PublisherSdk, then follows
// each way out of it. The video path runs from the button to FakeAds, whose stored callbacks the
// test calls by hand. The skip path runs through the SDK's own advert, so time must pass in both
// the world and the SDK. Each way out is seen twice, as a word on the static clayPopShown event
// and as a bool from OnClose.
class ClayPopTest : public ::testing::Test {
protected:
    ClayPopTest() {
        PlayerPrefs::DeleteAll();
        SdkSettings s;
        s.advertLength = {0, 1.f};
        sdk = &PublisherSdk::ResetInstance(s);
        sdk->Initialize();
        sdk->Update(1.f);
        ads = GameObject::Create("Ads")->AddComponent<FakeAds>();
        go = GameObject::Create("ClayPop");
        // Kept inactive while the button fields are filled, so the component first becomes active
        // with its references in place.
        go->SetActive(false);
        pop = go->AddComponent<ClayPop>();
        pop->TryBtn = Button("Try");
        pop->RVTryBtn = Button("RVTry");
        pop->ThankBtn = Button("Thanks");
        go->SetActive(true);
        token = GameManager::clayPopShown.Add([this](std::string s) { shown.push_back(s); });
    }
    ~ClayPopTest() override {
        // The event and start_rv are static and outlive the fixture: the listener captures this,
        // and a switch left on would change which button the next test gets.
        GameManager::clayPopShown.Remove(token);
        GameManager::start_rv = 0;
        PlayerPrefs::DeleteAll();
    }
    Ref<Transform> Button(const char* name) {
        GameObject* b = GameObject::Create(name, go->GetTransform());
        b->AddComponent<ui::Image>();
        b->AddComponent<ui::Button>();
        // Buttons start hidden, so finding one active later shows that the offer turned it on.
        b->SetActive(false);
        return Ref<Transform>(b->GetTransform());
    }
    static void Press(const Ref<Transform>& t) { t->GetGameObject()->GetComponent<ui::Button>()->Press(); }
    // Adds a new OnClose listener at each opening. The test that opens twice expects one more
    // answer per round, so a listener surviving from the first round would show up as an extra
    // answer.
    void Open() {
        go->SetActive(true);
        pop->Init();
        pop->OnClose.Add([this](bool started) { answers.push_back(started); });
    }
    // The test steps the SDK itself, by the same frame time as the world, so an advert's running
    // time and the offer's timers advance together.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.f / 60.f);
            sdk->Update(1.f / 60.f);
        }
    }

    Log::Capture quiet;
    World world;
    PublisherSdk* sdk = nullptr;
    FakeAds* ads = nullptr;
    GameObject* go = nullptr;
    ClayPop* pop = nullptr;
    EventToken token = 0;
    std::vector<std::string> shown;
    std::vector<bool> answers;
};

TEST_F(ClayPopTest, WithTheVideoSwitchOnlyTheVideoStartsTheLevelAndAFailureKeepsTheOffer) {
    GameManager::start_rv = 1;
    Open();
    EXPECT_FALSE(pop->TryBtn->GetGameObject()->IsActiveSelf());
    ASSERT_TRUE(pop->RVTryBtn->GetGameObject()->IsActiveSelf());
    Press(pop->RVTryBtn);
    ASSERT_EQ(ads->asked, 1);
    EXPECT_EQ(ads->lastName, "clayPopupRV");
    // A second capture starts just before the failure, so the reason it finds was logged by this
    // callback and not earlier.
    Log::Capture log;
    const std::string reason = "no fill";
    ads->failure(&reason);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "no fill"));
    EXPECT_TRUE(go->IsActiveSelf());
    EXPECT_TRUE(answers.empty());
    // The offer must still work after a failure: this press has to ask for a second video.
    Press(pop->RVTryBtn);
    ASSERT_EQ(ads->asked, 2);
    ads->success();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(shown, std::vector<std::string>{"play"});
    EXPECT_EQ(GameManager::ClayLevelStartType, "popup");
    EXPECT_FALSE(go->IsActiveSelf());
}

TEST_F(ClayPopTest, TheSkipComesAfterThreeSecondsAndAnswersOnlyWhenTheSdkGoesOnEachTimeShown) {
    for (int shownTimes = 1; shownTimes <= 2; ++shownTimes) {
        Open();
        // 170 frames are about 2.83 s and 20 more make about 3.17 s, so the button has to appear
        // between those two points, around the 3 s mark.
        Frames(170);
        EXPECT_FALSE(pop->ThankBtn->GetGameObject()->IsActiveSelf()) << shownTimes;
        Frames(20);
        ASSERT_TRUE(pop->ThankBtn->GetGameObject()->IsActiveSelf()) << shownTimes;
        Press(pop->ThankBtn);
        ASSERT_TRUE(sdk->IsAdvertShowing()) << shownTimes;
        EXPECT_EQ(sdk->CurrentAdvert()->placement, "skipClayPopup");
        EXPECT_EQ(answers.size(), static_cast<size_t>(shownTimes - 1)) << "not before the advert";
        // 90 frames are 1.5 s, long enough for the advert to end and the answer to arrive.
        Frames(90);
        EXPECT_EQ(answers, std::vector<bool>(static_cast<size_t>(shownTimes), false));
        EXPECT_EQ(shown, std::vector<std::string>(static_cast<size_t>(shownTimes), "skip"));
        EXPECT_FALSE(go->IsActiveSelf());
        // Hidden by hand so that the second round can again see the button absent first and then
        // appearing after its wait.
        pop->ThankBtn->GetGameObject()->SetActive(false);
    }
}

}  // namespace
