// The first level played headless with its customer: the walk-in along the animator's states, the wait at
// the desk with the bubble and the portrait of the order, the sculpting by drags, Next, the rating, the
// reaction by stars, the goodbye, and the next level's customer from the loop. Screenshots of the customer
// at the desk and of the reaction are written and checked.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Image.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/RatingEvaluator.h"
#include "game/flow/Steps.h"
#include "game/stage/CharacterEmotion.h"
#include "game/stage/Customer.h"
#include "game/stage/Customers.h"
#include "game/stage/Portrait.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/GiftBoxPlayer.h"
#include "ui/CustomerVisit.h"
#include "ui/EndOfGameScreen.h"

using Game::GameManager;

namespace {

class CustomerScenario : public ::testing::Test {
protected:
    CustomerScenario() {
        dataDir_ = std::filesystem::temp_directory_path() / ("customers_e2e_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Paths::SetPersistentDataPath(dataDir_.string());
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        display_ = engine::Display::CreateNull(540, 960);
        world_ = std::make_unique<engine::World>();
    }
    ~CustomerScenario() override {
        world_.reset();
        display_.reset();
        engine::Content::SetRoot("");
        std::filesystem::remove_all(dataDir_);
    }
    template <class F>
    bool RunUntil(F cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Frame();
        }
        return cond();
    }
    void Frame() {
        world_->Step(1.f / 60.f);
        if (display_) display_->Present();
    }
    Game::Customers* Stage() const { return GameManager::inst ? GameManager::inst->GetCustomers() : nullptr; }

    // A picture of the studio camera's view, with the colour at a world point and at a corner of the wall.
    struct Shot {
        std::optional<engine::Image> img;
        engine::Vec3 At(int x, int y) const {
            x = std::clamp(x, 0, img->width - 1);
            y = std::clamp(y, 0, img->height - 1);
            const size_t i = (static_cast<size_t>(img->height - 1 - y) * img->width + x) * 4;
            return engine::Vec3(img->pixels[i], img->pixels[i + 1], img->pixels[i + 2]);
        }
    };
    bool TakeShot(const std::string& name, Shot& shot) {
        display_ = engine::Display::CreateHeadless(540, 960);
        if (display_->IsNull()) return false;
        Frame();
        Frame();
        const std::string path = (dataDir_ / name).string();
        if (!display_->SaveScreenshot(path)) return false;
        shot.img = engine::Image::Load(path);
        if (const char* keep = std::getenv("CUSTOMER_E2E_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        display_ = engine::Display::CreateNull(540, 960);
        return shot.img.has_value();
    }
    engine::Vec2 OnScreen(const engine::Vec3& world) const {
        const engine::Vec3 p = Stage()->cam->WorldToScreenPoint(world);
        return engine::Vec2(p.x, p.y);
    }

    // Drags over the piece until the molding step finishes by itself, as the molding scenario does.
    void SculptUntilDone(Game::MoldingStep* step, SculptableMesh* mesh) {
        auto& feed = world_->GetInputFeed();
        const float w = static_cast<float>(engine::Screen::Width()),
                    h = static_cast<float>(engine::Screen::Height());
        const engine::Vec2 c(w * 0.5f, h * 0.5f);
        for (int drags = 1; drags <= 60 && !mesh->isFinishingUp() && step->GetRawProgression() < 1.f;
             ++drags) {
            feed.PointerDown(c);
            Frame();
            const float phase = static_cast<float>(drags) * 0.7f;
            for (int f = 1; f <= 120 && !mesh->isFinishingUp(); ++f) {
                const float t = static_cast<float>(f) / 120.f * 6.2831853f;
                feed.PointerMove(c + engine::Vec2(std::sin(t * 2.f + phase) * w * 0.3f,
                                                  std::sin(t * 3.f + phase * 0.5f) * h * 0.25f));
                Frame();
            }
            feed.PointerUp(c);
            Frame();
        }
    }
    void Tap(engine::GameObject* button) {
        auto* rt = button->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr);
        const auto corners = rt->GetWorldCorners();
        const engine::Vec2 p((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
        world_->GetInputFeed().PointerDown(p);
        Frame();
        world_->GetInputFeed().PointerUp(p);
        Frame();
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(CustomerScenario, FirstLevelCustomerWalksInWaitsIsRatedReactsAndTheLoopSendsTheNext) {
    ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Stage() && Stage()->GetCustomer(); }, 60 * 20));
    GameManager* gm = GameManager::inst;
    Game::Customers* stage = Stage();
    Game::Customer* customer = stage->GetCustomer();
    EXPECT_EQ(stage->GetCustomerResource(), "customer_hulk");
    auto* visit = engine::FindObjectOfType<CustomerVisit>();
    ASSERT_NE(visit, nullptr);
    EXPECT_TRUE(visit->IsIntroRunning());

    // The walk-in: the animator plays "Walking" on the way and an idle state once at the desk.
    std::set<std::string> states;
    engine::Animator* animator = customer->anim.Get();
    ASSERT_NE(animator, nullptr);
    const engine::Vec3 start = customer->GetTransform()->GetPosition();
    ASSERT_TRUE(RunUntil(
        [&] {
            states.insert(animator->GetCurrentAnimatorStateInfo(0).name);
            return customer->isWalking();
        },
        120));
    ASSERT_TRUE(RunUntil(
        [&] {
            states.insert(animator->GetCurrentAnimatorStateInfo(0).name);
            return !customer->isWalking();
        },
        240));
    EXPECT_TRUE(states.count("Walking")) << "the walk played its state";
    const engine::Vec3 desk = stage->customerDeskLocator->GetPosition();
    EXPECT_LT(glm::length(customer->GetTransform()->GetPosition() - desk), 1e-3f);
    EXPECT_GT(glm::length(start - desk), 2.f);
    world_->RunFor(0.6f);
    const std::string idle = animator->GetCurrentAnimatorStateInfo(0).name;
    EXPECT_TRUE(idle == "Idle" || idle == "IdleShift" || idle == "IdleWave") << idle;

    // At the desk: the bubble says the order, the held portrait shows the level's picture.
    Game::CharacterEmotion* bubble = stage->GetEmotions();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->GetGameObject()->IsActiveInHierarchy());
    EXPECT_EQ(bubble->currentEmotion, Game::CharacterEmotion::Type::Text);
    EXPECT_EQ(bubble->emotionText->GetText(), "Make me look mighty!");
    Game::Portrait* portrait = stage->GetPortrait();
    ASSERT_NE(portrait, nullptr);
    EXPECT_TRUE(portrait->GetTransform()->IsChildOf(customer->GetTransform()));
    ASSERT_NE(gm->GetLevel(), nullptr);
    ASSERT_NE(gm->GetLevel()->portrait.Get(), nullptr);
    EXPECT_EQ(portrait->image->GetMaterial()->GetTexture("_MainTex"), gm->GetLevel()->portrait.Get());

    Shot atDesk;
    ASSERT_TRUE(TakeShot("customer_at_desk.png", atDesk)) << "no headless GL device for the screenshot";
    {
        const engine::Vec2 head = OnScreen(stage->GetLookAt()->GetPosition() + engine::Vec3(0, 0.12f, 0));
        const engine::Vec3 wall = atDesk.At(6, atDesk.img->height - 6);
        const engine::Vec3 face = atDesk.At(static_cast<int>(head.x), static_cast<int>(head.y));
        EXPECT_GT(glm::length(face - wall), 40.f) << "the customer's head is on screen";
        // The customer's green skin shows around its face.
        EXPECT_GT(face.y, face.x);
        const auto pc = bubble->background->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        const engine::Vec3 inside = pc[0] + (pc[3] - pc[0]) * 0.06f + (pc[1] - pc[0]) * 0.5f;
        const engine::Vec2 b = OnScreen(inside);
        const engine::Vec3 paper = atDesk.At(static_cast<int>(b.x), static_cast<int>(b.y));
        EXPECT_GT(paper.x + paper.y + paper.z, 3 * 200.f) << "the white bubble is on screen";
    }

    // The work: the step starts once the customer has shown its order; drags sculpt until it finishes.
    ASSERT_TRUE(RunUntil([&] { return !visit->IsIntroRunning(); }, 60 * 5));
    ASSERT_TRUE(RunUntil([&] { return gm->GetSteps() && gm->GetSteps()->IsStarted(); }, 60 * 5));
    auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    SculptableMesh* mesh = step->sculptableBrush->sculptableMesh.Get();
    SculptUntilDone(step, mesh);
    world_->RunFor(0.8f);
    ASSERT_EQ(step->GetScore(), 100);
    auto* ui = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(ui, nullptr);
    Tap(ui->next.Get());
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));

    // The rating: the end screen rates the steps' scores and hands the piece to the customer.
    auto* end = engine::FindObjectOfType<EndOfGameScreen>(true);
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(RunUntil([&] { return stage->IsFinished(); }, 60 * 10)) << "after any interstitial";
    float r = 0, a = 0, c = 0;
    const int stars = Game::RatingEvaluator::Evaluate(gm->GetSteps(), r, a, c);
    EXPECT_EQ(stars, 1) << "one resemblance step at 100, no art or colour step";
    EXPECT_EQ(end->GetNumStars(), stars);
    EXPECT_EQ(stage->GetNumStars(), stars);
    EXPECT_EQ(stage->GetResult(), gm->GetSteps()->root.Get());

    // The reaction by star count: neutral after the delay, and the bubble shows its face.
    ASSERT_TRUE(RunUntil([&] { return customer->GetState() != Game::Customer::State::Idle; }, 60 * 10));
    EXPECT_EQ(customer->GetState(), Game::Customer::State::Neutral);
    world_->RunFor(0.6f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Neutral");
    EXPECT_EQ(bubble->currentEmotion, Game::CharacterEmotion::Type::Neutral);
    EXPECT_TRUE(bubble->emotionImageGroup->IsActiveInHierarchy());
    EXPECT_FALSE(bubble->emotionTextGroup->IsActiveInHierarchy());
    // The picture is of the studio: the end screen's panel is left out of it.
    std::vector<engine::ui::Canvas*> hidden;
    for (engine::Transform* t = end->GetTransform(); t; t = t->GetParent())
        if (auto* canvas = t->GetGameObject()->GetComponent<engine::ui::Canvas>();
            canvas && canvas->IsEnabled()) {
            canvas->SetEnabled(false);
            hidden.push_back(canvas);
        }
    Shot reaction;
    ASSERT_TRUE(TakeShot("customer_reaction.png", reaction));
    for (engine::ui::Canvas* canvas : hidden)
        canvas->SetEnabled(true);
    {
        const auto k = bubble->emotionImage->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        const engine::Vec2 f = OnScreen((k[0] + k[2]) * 0.5f + (k[1] - k[0]) * 0.3f);
        const engine::Vec3 yellow = reaction.At(static_cast<int>(f.x), static_cast<int>(f.y));
        EXPECT_GT(yellow.x, 200.f);
        EXPECT_GT(yellow.y, 160.f);
        EXPECT_LT(yellow.z, 120.f) << "the neutral face's yellow is in the bubble";
    }

    // The claim, through the event system, once the first level's gift is taken: the customer waves and
    // leaves with the piece.
    TakeTheGift(
        end->giftDistributionPopup.Get(), [&](auto cond, int frames) { return RunUntil(cond, frames); },
        [&](engine::GameObject* g) { Tap(g); });
    ASSERT_TRUE(RunUntil([&] { return end->claim->GetGameObject()->IsActiveInHierarchy(); }, 60 * 15));
    Tap(end->claim->GetGameObject());
    // The goodbye: the customer walks to the bye locator and is gone; the next level comes with a new
    // customer from its bundle, who walks in again.
    ASSERT_TRUE(RunUntil([&] { return customer->GetState() == Game::Customer::State::SayingBye; }, 60 * 6));
    engine::Ref<Game::Customer> leaving = customer;
    ASSERT_TRUE(RunUntil([&] { return leaving.Get() == nullptr; }, 60 * 6)) << "destroyed at the bye locator";
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetCurrentLevel() == 1 && Stage() && Stage()->GetCustomer(); }, 60 * 20));
    Game::Customer* next = Stage()->GetCustomer();
    EXPECT_FALSE(Stage()->IsFinished());
    EXPECT_TRUE(next->GetComponentInChildren<engine::Animator>() != nullptr);
    const std::string who = Stage()->GetCustomerResource();
    const auto& loop = gm->loopCustomers;
    EXPECT_TRUE(who == gm->GetLevel()->customerResource) << who;
    if (!ABTest2_4_0DataManager::IsLevelSelection()) {
        EXPECT_NE(std::find(loop.begin(), loop.end(), who), loop.end())
            << "past the list, the loop's customers";
    }
    // (An advert may hold the game before the walk.)
    ASSERT_TRUE(RunUntil([&] { return next->isWalking(); }, 60 * 10)) << who;
}

}  // namespace
