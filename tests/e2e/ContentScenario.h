#pragma once
// A headless run of the game on the real content pack: its own data folder, a null display (the real one
// is made for screenshots only) and a world stepped at 60 frames a second.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Step.h"
#include "game/flow/Steps.h"
#include "game/stage/Pause.h"
#include "steps/sculpting/core/SculptableMesh.h"

class ContentScenario : public ::testing::Test {
protected:
    explicit ContentScenario(const std::string& name) {
        dataDir_ = std::filesystem::temp_directory_path() / (name + "_e2e_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Paths::SetPersistentDataPath(dataDir_.string());
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        display_ = engine::Display::CreateNull(540, 960);
        world_ = std::make_unique<engine::World>();
    }
    ~ContentScenario() override {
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
    // Whether the frame's UI draws something under the object: a world canvas that is off, or a hidden
    // graphic, draws nothing.
    static bool DrawsUnder(const engine::GameObject* root) {
        engine::ui::UiSystem* ui = engine::ui::UiSystem::Find();
        if (!ui || !root) return false;
        for (const engine::ui::UiDrawEntry& e : ui->CollectGraphics()) {
            if (!e.graphic->IsActiveAndEnabled()) continue;
            for (engine::Transform* t = e.graphic->GetTransform(); t; t = t->GetParent())
                if (t->GetGameObject() == root) return true;
        }
        return false;
    }
    // A tap in the middle of a UI object, through the input feed and the event system.
    void Tap(engine::Component* c) {
        auto* rt = c->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr);
        const auto k = rt->GetWorldCorners();
        TapAt(engine::Vec2((k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f));
    }
    void TapAt(engine::Vec2 p) {
        auto& feed = world_->GetInputFeed();
        feed.PointerDown(p);
        Frame();
        feed.PointerUp(p);
        Frame();
    }
    // Loads the start scene and waits until the first level is built.
    void StartGame() {
        ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
        ASSERT_TRUE(RunUntil(
            [] {
                return Game::GameManager::inst && !Game::GameManager::inst->IsBuilding() &&
                       Game::GameManager::inst->GetSteps();
            },
            60 * 20));
    }
    // Loads the start scene and waits until the level set to start is being played.
    Game::Steps* PlayFromStart() {
        EXPECT_NE(engine::SceneManager::LoadScene("start"), nullptr);
        const bool playing = RunUntil(
            [] {
                auto* gm = Game::GameManager::inst;
                return gm && gm->GetState() == Game::GameManager::State::Playing && gm->GetSteps() &&
                       gm->GetSteps()->IsStarted();
            },
            60 * 20);
        EXPECT_TRUE(playing);
        return playing ? Game::GameManager::inst->GetSteps() : nullptr;
    }
    // Drags across the middle of the screen, as a player sculpts, until the step is done (or has come
    // as far as until).
    void SculptUntilDone(SculptableMesh* mesh, Game::Step* step, float until = 1.f) {
        auto& feed = world_->GetInputFeed();
        const float w = static_cast<float>(engine::Screen::Width());
        const float h = static_cast<float>(engine::Screen::Height());
        const engine::Vec2 c(w * 0.5f, h * 0.5f);
        for (int drags = 1; drags <= 60 && !mesh->isFinishingUp() && step->GetProgression() < until;
             ++drags) {
            feed.PointerDown(c);
            Frame();
            const float phase = static_cast<float>(drags) * 0.7f;
            for (int f = 1;
                 f <= 120 && !mesh->isFinishingUp() && (until >= 1.f || step->GetProgression() < until);
                 ++f) {
                const float t = static_cast<float>(f) / 120.f * 6.2831853f;
                feed.PointerMove(c + engine::Vec2(std::sin(t * 2.f + phase) * w * 0.3f,
                                                  std::sin(t * 3.f + phase * 0.5f) * h * 0.25f));
                Frame();
            }
            feed.PointerUp(c);
            Frame();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The player's finger.
    engine::InputFeed& Feed() { return world_->GetInputFeed(); }
    engine::Vec2 Screen() const {
        return engine::Vec2(static_cast<float>(engine::Screen::Width()),
                            static_cast<float>(engine::Screen::Height()));
    }
    // Press, follow a path of points (one per frame), release.
    void Drag(const std::vector<engine::Vec2>& path) {
        Feed().PointerDown(path.front());
        Frame();
        for (const engine::Vec2& p : path) {
            Feed().PointerMove(p);
            Frame();
        }
        Feed().PointerUp(path.back());
        Frame();
    }
    void Tap(engine::Vec2 p) {
        Feed().PointerDown(p);
        Frame();
        Feed().PointerUp(p);
        Frames(2);
    }
    // Swipes across the screen until the dough step stops taking them.
    template <class DoughStep>
    void Knead(DoughStep* dough, Game::Steps* steps, int maxSwipes) {
        const engine::Vec2 s = Screen();
        for (int i = 0; i < maxSwipes && steps->GetCurrentStep() == dough && !dough->IsDeforming(); ++i) {
            const float dir = i % 2 == 0 ? 1.f : -1.f;
            std::vector<engine::Vec2> path;
            const engine::Vec2 from(s.x * (0.5f - 0.35f * dir), s.y * 0.5f),
                to(s.x * (0.5f + 0.35f * dir), s.y * 0.55f);
            for (int k = 0; k <= 12; ++k)
                path.push_back(from + (to - from) * (static_cast<float>(k) / 12.f));
            Drag(path);
        }
    }
    // Pushes the wheel's knife into the lump and sweeps it up and down its whole height.
    template <class WheelStep>
    void Carve(WheelStep* wheel, int maxSweeps) {
        const engine::Vec2 c = Screen() * 0.5f;
        std::vector<engine::Vec2> in;
        for (int k = 0; k <= 40; ++k)
            in.push_back(c + engine::Vec2(-200.f * static_cast<float>(k) / 40.f, 0.f));
        for (int k = 1; k <= 30; ++k)
            in.push_back(in.back() + engine::Vec2(0.f, 4.f));
        Feed().PointerDown(in.front());
        Frame();
        for (const engine::Vec2& p : in) {
            Feed().PointerMove(p);
            Frame();
        }
        engine::Vec2 at = in.back();
        for (int sweep = 0; sweep < maxSweeps && !wheel->IsEnding(); ++sweep) {
            const float dy = sweep % 2 == 0 ? -2.f : 2.f;
            for (int k = 0; k < 220 && !wheel->IsEnding(); ++k) {
                at += engine::Vec2(0.f, dy);
                Feed().PointerMove(at);
                Frame();
            }
        }
        Feed().PointerUp(at);
        Frame();
    }
    // Press, a straight line in so many frames, release.
    void Line(engine::Vec2 from, engine::Vec2 to, int frames) {
        std::vector<engine::Vec2> path;
        for (int k = 0; k <= frames; ++k)
            path.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
        Drag(path);
    }
    // Where a world direction at a point points on screen (right when it points at the viewer).
    static engine::Vec2 ScreenDirection(engine::Vec3 at, engine::Vec3 dir) {
        engine::Camera* cam = engine::Camera::Main();
        const engine::Vec3 d = cam->WorldToScreenPoint(at + dir * 0.05f) - cam->WorldToScreenPoint(at);
        const engine::Vec2 d2(d.x, d.y);
        return glm::length(d2) > 1e-4f ? glm::normalize(d2) : engine::Vec2(1, 0);
    }
    // Presses and follows the ice line on screen, a few pixels a frame, until the cut closes.
    template <class LineCutStep>
    int TraceTheLine(LineCutStep* step, float pixelsPerFrame = 5.f) {
        engine::Vec2 at = Screen() * 0.5f;
        Feed().PointerDown(at);
        Frame();
        int frames = 0;
        for (; frames < 60 * 30 && !step->IsFinished(); ++frames) {
            auto* tool = step->GetLineTool();
            const float p = step->RealProgress();
            at += ScreenDirection(tool->GetPositionByDistance(p), tool->GetTangentByDistance(p)) *
                  pixelsPerFrame;
            // Keep the finger on the glass: wrap round the screen like a player lifting and going on.
            at.x = std::fmod(at.x + Screen().x, Screen().x);
            at.y = std::fmod(at.y + Screen().y, Screen().y);
            Feed().PointerMove(at);
            Frame();
        }
        Feed().PointerUp(at);
        Frame();
        return frames;
    }
    // The same for the trimming cut: its speed follows the finger's, so the player moves steadily along.
    template <class CuttingControl>
    int TraceTheTrim(CuttingControl* control, float pixelsPerFrame = 5.f) {
        auto* spline = control->m_spline.Get();
        engine::Vec2 at = Screen() * 0.5f;
        Feed().PointerDown(at);
        Frame();
        int frames = 0;
        for (; frames < 60 * 30 && control->IsCutting(); ++frames) {
            const engine::Vec3 q = control->m_stick->GetTransform()->GetPosition();
            at += ScreenDirection(q, spline->EvaluateTangentWorld(spline->GetNearestPointWorld(q))) *
                  pixelsPerFrame;
            Feed().PointerMove(at);
            Frame();
        }
        Feed().PointerUp(at);
        Frame();
        return frames;
    }
    // One sweep of the chisel: six rows zig-zagging down the block's face, a little lower each of three
    // sweeps so the rows fall between the last ones.
    std::vector<engine::Vec2> ChiselZigZag(int sweep) const {
        const engine::Vec2 s = Screen();
        std::vector<engine::Vec2> path;
        for (int f = 0; f <= 160; ++f) {
            const float t = static_cast<float>(f) / 160.f;
            const float row = std::fmod(t * 6.f, 1.f);
            const float x = (static_cast<int>(t * 6.f) % 2 == 0) ? row : 1.f - row;
            path.push_back(
                engine::Vec2(s.x * (0.15f + 0.7f * x), s.y * (0.3f + 0.4f * t) + (sweep % 3) * 12.f));
        }
        return path;
    }
    // The varnish: holds the spray can, shakes it until it is loaded, then sprays over the piece until full.
    template <class ShineStep>
    void Varnish(ShineStep* shine) {
        RunUntil([&] { return shine->draggable->GetGameObject()->IsActiveInHierarchy(); }, 60 * 3);
        const engine::Vec3 at =
            engine::Camera::Main()->WorldToScreenPoint(shine->draggable->GetTransform()->GetPosition());
        ShakeTheCan(shine, engine::Vec2(at.x, at.y));
        SprayTheVarnish(shine, Screen() * 0.5f);
    }
    // Presses the can and shakes it sideways until it is loaded; the finger stays down. The shakes it took.
    template <class ShineStep>
    int ShakeTheCan(ShineStep* shine, engine::Vec2 can) {
        Feed().PointerDown(can);
        Frame();
        int shakes = 0;
        for (; shakes < 120 && !shine->IsLoaded(); ++shakes) {
            Feed().PointerMove(can + engine::Vec2(shakes % 2 == 0 ? 60.f : -60.f, 0.f));
            Frame();
        }
        return shakes;
    }
    // With the loaded can held, sways it over the point until the piece is fully glossed, then lets go.
    template <class ShineStep>
    void SprayTheVarnish(ShineStep* shine, engine::Vec2 over) {
        for (int k = 0; k < 60 * 6 && shine->GetProgression() < 1.f; ++k) {
            Feed().PointerMove(over + engine::Vec2(std::sin(static_cast<float>(k) * 0.05f) * 80.f, 0.f));
            Frame();
        }
        Feed().PointerUp(over);
        Frame();
    }
    // A tap once the object has stopped moving: a finger waits for a popup's entrance to settle.
    void TapWhenSettled(engine::GameObject* go) {
        auto* rt = go->GetComponent<engine::ui::RectTransform>();
        if (!rt) return;
        engine::Ref<engine::GameObject> held(go);
        auto k = rt->GetWorldCorners();
        for (int i = 0; i < 120 && held.Get(); ++i) {
            Frame();
            if (!held.Get()) return;
            const auto now = rt->GetWorldCorners();
            const bool still = now[0] == k[0] && now[2] == k[2];
            k = now;
            if (still) break;
        }
        if (held.Get() && held->IsActiveInHierarchy())
            TapAt(engine::Vec2((k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f));
    }

    // What the menu may show between two levels, each with the button a player who only wants the next
    // level taps: a gift opened and put away, the calendar's free coins taken and its video declined,
    // the lucky box declined, the shop tour walked through, offline coins collected, the tips jar, the
    // clay offer, the auction and revenge invitations declined, and the end screen's free tool skin
    // taken. The first one shown takes the tap.
    struct PopupWay {
        const char* shown;
        const char* tap;  // null: the shown object itself
    };
    static const std::vector<PopupWay>& MenuPopupWays() {
        // Popups made at run time sit over the scene's own, so they come first.
        static const std::vector<PopupWay> ways = {
            {"GameEnterAuctionScreen/Panel/Close", nullptr},
            {"RevengePopUp/Panel/Skip", nullptr},
            {"ToolSkinRewardPopup/Panel/Claim", "ToolSkinRewardPopup/Panel/Claim/Button"},
            {"ToolSkinRewardPopup/Panel/Skip", nullptr},
            {"UI/Screens/GiftBox/Claim", nullptr},
            // Taps before the box has opened are ignored.
            {"UI/Screens/GiftBox", nullptr},
            {"UI/Screens/DailyReward/Calendar/Panel/ClaimButton", nullptr},
            {"UI/Screens/DailyReward/Calendar/Panel/ClaimRVButton_DONTAPPLY/NoNeedButton", nullptr},
            {"UI/Screens/LuckyBox/Popup/Panel/Continue", nullptr},
            {"UI/Screens/LuckyBox/Popup/Panel/NoNeed", nullptr},
            {"ShopTutorial/ButtonPanel/Studio", nullptr},
            {"ShopTutorial/ShopPanel/Mask/Shop", nullptr},
            {"ShopTutorial/ShopPanel/Mask/OfflineGains", nullptr},
            {"ShopTutorial/ShopPanel/Mask/Canon", nullptr},
            {"ShopTutorial/ShopPanel/Mask/Back", nullptr},
            {"UI/Screens/OfflineEarnings/Popup/Panel/Collect", nullptr},
            {"UI/Screens/TipsJar/Popup/Panel/Close", nullptr},
            {"UI/Screens/ClayPop/Body/Panel/Thanks", nullptr},
        };
        return ways;
    }
    // Answers the first popup shown; true when it tapped. An advert holds the game: the finger waits.
    bool AnswerAPopup() {
        if (Pause::isPaused()) return false;
        for (const PopupWay& way : MenuPopupWays()) {
            engine::GameObject* shown = engine::GameObject::Find(way.shown);
            if (!shown) continue;
            engine::GameObject* target = way.tap ? engine::GameObject::Find(way.tap) : shown;
            if (!target) continue;
            TapWhenSettled(target);
            Frames(10);
            return true;
        }
        return false;
    }
    // Waits for cond, answering the popups that come up meanwhile.
    template <class F>
    bool RunAnswering(F cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            if (!AnswerAPopup()) Frame();
        }
        return cond();
    }
    // Answers the menu's popups as they come, until none has come for a second and a half (or the frames
    // run out: false).
    bool ClearMenuPopups(int maxFrames = 60 * 40) {
        int quiet = 0;
        for (int f = 0; f < maxFrames; ++f) {
            if (AnswerAPopup()) {
                quiet = 0;
                continue;
            }
            if (!Pause::isPaused() && ++quiet >= 90) return true;
            Frame();
        }
        return false;
    }

    static bool Shown(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go && go->IsActiveInHierarchy();
    }
    // The day's calendar may greet a return to the menu: the player puts it off for later.
    void PutOffTheCalendar() {
        if (!RunUntil([] { return Shown("UI/Screens/DailyReward/Calendar"); }, 60 * 3)) return;
        engine::GameObject* later = engine::GameObject::Find(
            Shown("UI/Screens/DailyReward/Calendar/Panel/ClaimButton")
                ? "UI/Screens/DailyReward/Calendar/Panel/ClaimButton/NoNeedButton"
                : "UI/Screens/DailyReward/Calendar/Panel/ClaimRVButton_DONTAPPLY/NoNeedButton");
        ASSERT_NE(later, nullptr);
        world_->RunFor(1.f);
        Tap(later->GetTransform());
        ASSERT_TRUE(RunUntil([] { return !Shown("UI/Screens/DailyReward/Calendar"); }, 60 * 3));
    }
    static engine::Vec2 CentreOf(engine::GameObject* go) {
        auto* rt = go->GetComponent<engine::ui::RectTransform>();
        const auto c = rt->GetWorldCorners();
        return engine::Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    }
    // An interstitial between steps pauses the game for a while (the scripted one runs 3 s).
    void WaitUnpaused() {
        RunUntil([] { return !Pause::isPaused(); }, 60 * 6);
        Frames(2);
    }
    void PressNext(Game::Step* step) {
        auto* ui = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->next.Get() && ui->next->IsActiveInHierarchy()) << "Next is on screen";
        Tap(CentreOf(ui->next.Get()));
    }

    struct Rgb {
        int r, g, b;
    };
    static Rgb PixelAt(const engine::Image& img, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
        return Rgb{img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
    }
    // A real frame on the offscreen GL device, saved in the data folder (and copied to $E2E_SHOTS when
    // set) and handed to check as an image.
    template <class F>
    void Shot(const std::string& name, F check) {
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
            const char* keep = std::getenv("E2E_SHOTS");
            if (!keep) keep = std::getenv("LOOP_E2E_SHOTS");
            if (keep)
                std::filesystem::copy_file(shot, std::string(keep) + "/" + name,
                                           std::filesystem::copy_options::overwrite_existing);
        }
        display_ = engine::Display::CreateNull(540, 960);
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::World> world_;
};
