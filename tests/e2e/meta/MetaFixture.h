#pragma once
// The shipped game booted headless on the real content with a UTC clock the test moves: days pass in a
// line of code, never in a sleep. Taps go through the input feed and the UI event system.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Display.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/stage/CharacterEmotion.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/rewards/Rewarder.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "tests/e2e/ContentScenario.h"
#include "ui/UIManager.h"

namespace meta_test {

struct Pixel {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

class MetaScenario : public ContentScenario {
protected:
    MetaScenario()
        : ContentScenario(std::string("meta_") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        engine::PlayerPrefs::Save();
        world_.reset();
        engine::WorldOptions o;
        o.utcClock = [this] { return utcNow_; };
        world_ = std::make_unique<engine::World>(o);
        // A level left on its end screen keeps its earned clay and the full bar's report; a new process
        // starts without them. The bar's own shown mark goes with the first level build.
        UIManager::addClay = UIManager::isSendClayBarFull = false;
    }
    // The world reads this fixture's clock while it shuts down (saves stamp the time), so it goes first.
    ~MetaScenario() override { world_.reset(); }
    // A returning player: counters as saved, then the start scene, until the menu stands. The shop tour
    // of the second day was seen already unless the test asks for it.
    void Boot(int level, int day, bool tourSeen = true) {
        engine::PlayerPrefs::SetInt("lev", level);
        engine::PlayerPrefs::SetInt("day", day);
        // A save of this version: its level selection record is there, so no older save is converted.
        engine::PlayerPrefs::SetInt("SelectionScreenLevel", selectedLevel_);
        if (tourSeen) engine::PlayerPrefs::SetInt("ShowTurorialShop", 0);
        engine::PlayerPrefs::Save();
        ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
        ASSERT_TRUE(RunUntil(
            [] {
                auto* gm = Game::GameManager::inst;
                return gm && UIManager::inst && !gm->IsBuilding() && gm->GetLevel() &&
                       gm->GetState() == Game::GameManager::State::Menu && Rewarder::Instance();
            },
            60 * 20));
        // The menu's interstitial holds the game for a few seconds.
        ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
        Frame();
    }
    // The calendar that greets a returning player, closed.
    void CloseCalendar() {
        if (RunUntil([] { return Shown("UI/Screens/DailyReward/Calendar"); }, 60 * 3))
            Tap(Shown("UI/Screens/DailyReward/Calendar/Panel/ClaimButton")
                    ? "UI/Screens/DailyReward/Calendar/Panel/ClaimButton/NoNeedButton"
                    : "UI/Screens/DailyReward/Calendar/Panel/ClaimRVButton_DONTAPPLY/NoNeedButton");
    }
    // The lucky box that greets the player on its days (2, 5, 8...), declined.
    void CloseLuckyBox() {
        if (!RunUntil([] { return Shown("UI/Screens/LuckyBox/Popup"); }, 30)) return;
        Tap("UI/Screens/LuckyBox/Popup/Panel/NoNeed");
        // Closing it is a chance for an interstitial.
        ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
    }
    // The menu's Play button, until the level is being played.
    void PlayFromMenu() {
        Tap("UI/Screens/Menu/Play");
        Game::GameManager* gm = Game::GameManager::inst;
        ASSERT_TRUE(RunUntil(
            [&] { return gm->GetState() == Game::GameManager::State::Playing && !gm->IsBuilding(); }, 600));
    }
    // The level's steps played as a player plays them: each molding step sculpted by drags until done and
    // left with its Next button, until the level is no longer being played.
    void PlayLevel() {
        Game::GameManager* gm = Game::GameManager::inst;
        ASSERT_TRUE(RunUntil(
            [&] {
                return !gm->IsBuilding() && gm->GetSteps() && gm->GetSteps()->IsStarted() &&
                       gm->GetSteps()->GetCurrentStep();
            },
            600));
        // The customer walks up and the camera settles before the tool answers; on its days the lucky box
        // greets the customer's arrival, and is declined.
        world_->RunFor(1.5f);
        CloseLuckyBox();
        for (int guard = 0; guard < 8 && gm->GetState() == Game::GameManager::State::Playing; ++guard) {
            Game::Step* step = gm->GetSteps() ? gm->GetSteps()->GetCurrentStep() : nullptr;
            auto* molding = dynamic_cast<Game::MoldingStep*>(step);
            ASSERT_NE(molding, nullptr)
                << "no player's gesture here for the step " << (step ? step->GetGameObject()->GetName() : "");
            SculptUntilDone(molding->sculptableBrush->sculptableMesh.Get(), molding);
            world_->RunFor(0.8f);
            auto* clear = molding->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
            ASSERT_NE(clear, nullptr);
            Tap(clear->next->GetTransform());
            RunUntil(
                [&] {
                    return gm->GetState() != Game::GameManager::State::Playing || !gm->GetSteps() ||
                           gm->GetSteps()->GetCurrentStep() != step;
                },
                60 * 5);
        }
    }
    // The level selected in the saved record Boot writes.
    int selectedLevel_ = 0;
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f)); }
    void PassHours(double h) { utcNow_ += h * 3600.0; }

    static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->IsActiveInHierarchy();
    }
    using ContentScenario::Tap;
    // A press and release in the middle of a UI object, as a finger would.
    void Tap(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->IsActiveInHierarchy()) << path << " is hidden";
        auto* rt = go->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        // A finger waits for a popup's entrance to settle.
        auto k = rt->GetWorldCorners();
        for (int i = 0; i < 120; ++i) {
            Frame();
            const auto now = rt->GetWorldCorners();
            const bool still = now[0] == k[0] && now[2] == k[2];
            k = now;
            if (still) break;
        }
        const engine::Vec2 p((k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f);
        auto& feed = world_->GetInputFeed();
        feed.PointerDown(p);
        Frame();
        feed.PointerUp(p);
        Frame();
    }
    // Until the reward queue has paid everything into the wallet.
    bool PaidOut() {
        return RunUntil([] { return Rewarder::Instance() && !Rewarder::Instance()->isBusy(); }, 60 * 20);
    }
    static int Coins() { return CurrencyCounter::GetCurrency(Currency::Coin); }

    // The studio's to-do board, and its customer's bubble (the bidders' bubbles stand on the stage).
    static bool StudioSignsDrawn() {
        if (DrawsUnder(engine::GameObject::Find("TodoBoard"))) return true;
        const engine::GameObject* stage = engine::GameObject::Find("AuctionRoot");
        for (auto* bubble : engine::FindObjectsOfType<Game::CharacterEmotion>()) {
            bool onStage = false;
            for (engine::Transform* t = bubble->GetTransform(); t && !onStage; t = t->GetParent())
                onStage = t->GetGameObject() == stage;
            if (!onStage && DrawsUnder(bubble->GetGameObject())) return true;
        }
        return false;
    }
    // The pixel at a fraction of the picture's width and height, from its top left.
    static Pixel At(const engine::Image& img, float fx, float fy) {
        const int x = static_cast<int>(fx * static_cast<float>(img.width - 1));
        const int y = static_cast<int>(fy * static_cast<float>(img.height - 1));
        const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
        return Pixel{img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
    }
    // A real frame on the offscreen GL device, saved and handed to a check.
    void Screenshot(const std::string& name, const std::function<void(const engine::Image&)>& check) {
        display_ = engine::Display::CreateHeadless(540, 960);
        Frame();
        Frame();
        if (display_->IsNull()) {
            ADD_FAILURE() << "no headless GL device for the screenshot";
        } else {
            const std::string shot = (dataDir_ / name).string();
            ASSERT_TRUE(display_->SaveScreenshot(shot));
            auto img = engine::Image::Load(shot);
            ASSERT_TRUE(img.has_value());
            check(*img);
            if (const char* keep = std::getenv("META_E2E_SHOTS"))
                std::filesystem::copy_file(shot, std::string(keep) + "/" + name,
                                           std::filesystem::copy_options::overwrite_existing);
        }
        display_ = engine::Display::CreateNull(540, 960);
    }
    // A cream panel at (fx, fy) over the dimmed studio in the corner.
    static void PanelOverDim(const engine::Image& img, float fx, float fy) {
        const Pixel panel = At(img, fx, fy), corner = At(img, 0.01f, 0.01f);
        EXPECT_GT(panel.Sum(), 600) << "no panel";
        EXPECT_GT(panel.r, panel.b) << "the panel is not cream";
        EXPECT_LT(corner.Sum() + 150, panel.Sum()) << "the studio is not dimmed";
    }

    double utcNow_ = 1767225600.0;  // 2026-01-01 00:00 UTC
};

}  // namespace meta_test
