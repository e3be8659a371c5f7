#pragma once
// A clay level played headless on the real content pack: presses, drags and taps fed to the input like a
// player's finger, and screenshots taken on a headless GL device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/stage/Pause.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/ContentScenario.h"
#include "ui/UIManager.h"

class ClayScenario : public ContentScenario {
protected:
    explicit ClayScenario(const std::string& level) : ContentScenario("clay_" + level) {
        Game::GameManager::StartLevelOverride = level;
    }
    ~ClayScenario() override { Game::GameManager::StartLevelOverride.clear(); }

    // Sweeping drags over the head until the molding step finishes up.
    void MoldUntilDone(Game::MoldingStep* step) {
        SculptableMesh* mesh = step->sculptableBrush->sculptableMesh.Get();
        const engine::Vec2 s = Screen(), c = s * 0.5f;
        for (int drags = 1; drags <= 60 && !mesh->isFinishingUp() && step->GetRawProgression() < 1.f;
             ++drags) {
            std::vector<engine::Vec2> path;
            const float phase = static_cast<float>(drags) * 0.7f;
            for (int f = 1; f <= 120; ++f) {
                const float t = static_cast<float>(f) / 120.f * 6.2831853f;
                path.push_back(c + engine::Vec2(std::sin(t * 2.f + phase) * s.x * 0.3f,
                                                std::sin(t * 3.f + phase * 0.5f) * s.y * 0.25f));
            }
            Drag(path);
        }
        world_->RunFor(0.8f);
    }

    // Picks the second colour, then sprays rows over the middle of the screen until the painting is full;
    // false when the strip has fewer than two colours.
    template <class PaintingStep>
    bool SprayPaint(PaintingStep* painting) {
        WaitUnpaused();
        world_->RunFor(1.f);
        auto* colours = painting->filler.Get();
        if (!colours || colours->GetWidgets().size() < 2) return false;
        Tap(CentreOf(colours->GetWidgets()[1]->GetGameObject()));
        Frames(10);
        const engine::Vec2 s = Screen(), c = s * 0.5f;
        for (int i = 0; i < 10 && painting->GetProgression() < 1.f; ++i) {
            std::vector<engine::Vec2> path(70, c);
            for (int r = 0; r <= 10; ++r)
                for (int k = 0; k <= 24; ++k) {
                    const float t = static_cast<float>(k) / 24.f;
                    path.push_back(c +
                                   engine::Vec2(((r % 2 == 0) ? t * 2.f - 1.f : 1.f - t * 2.f) * s.y * 0.2f,
                                                (static_cast<float>(r) / 10.f * 2.f - 1.f) * s.y * 0.2f));
                }
            Drag(path);
        }
        return true;
    }

    Game::Steps* StartLevel() {
        if (!engine::SceneManager::LoadScene("start")) return nullptr;
        // A player past the first level lands on the menu: the tap-to-play button starts the level.
        RunUntil(
            [] {
                auto* gm = Game::GameManager::inst;
                return gm && !gm->IsBuilding() && gm->GetState() != Game::GameManager::State::Playing &&
                       UIManager::inst && UIManager::inst->tapToPlay.Get() &&
                       UIManager::inst->tapToPlay->GetGameObject()->IsActiveInHierarchy();
            },
            60 * 10);
        if (UIManager::inst && UIManager::inst->tapToPlay.Get() &&
            UIManager::inst->tapToPlay->GetGameObject()->IsActiveInHierarchy()) {
            Frames(30);
            Tap(CentreOf(UIManager::inst->tapToPlay->GetGameObject()));
        }
        const bool playing = RunUntil(
            [] {
                auto* gm = Game::GameManager::inst;
                return gm && gm->GetState() == Game::GameManager::State::Playing && gm->GetSteps() &&
                       gm->GetSteps()->IsStarted();
            },
            60 * 20);
        return playing ? Game::GameManager::inst->GetSteps() : nullptr;
    }
    // A straight drag in this many frames.
    void DragLine(engine::Vec2 from, engine::Vec2 to, int frames) {
        std::vector<engine::Vec2> path;
        for (int k = 0; k <= frames; ++k)
            path.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
        Drag(path);
    }
    static engine::Vec2 CentreOf(engine::GameObject* go) {
        auto* rt = go->GetComponent<engine::ui::RectTransform>();
        const auto c = rt->GetWorldCorners();
        return engine::Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    }
    template <class S>
    S* WaitForStep(Game::Steps* steps, int frames = 60 * 8) {
        S* found = nullptr;
        RunUntil([&] { return (found = dynamic_cast<S*>(steps->GetCurrentStep())) != nullptr; }, frames);
        return found;
    }
    // Renders one frame on a real device and returns its picture; none without GL.
    std::optional<engine::Image> Shot(const std::string& name) {
        display_ = engine::Display::CreateHeadless(540, 960);
        Frames(2);
        if (display_->IsNull()) {
            ADD_FAILURE() << "no headless GL device for the screenshot";
            return std::nullopt;
        }
        const std::string path = (dataDir_ / (name + ".png")).string();
        const bool saved = display_->SaveScreenshot(path);
        // Back to the null display: drawing every later frame for real would only slow the run.
        display_ = engine::Display::CreateNull(540, 960);
        if (!saved) return std::nullopt;
        if (const char* keep = std::getenv("CLAY_E2E_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return engine::Image::Load(path);
    }
    static engine::Vec3 Pixel(const engine::Image& img, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * img.width + static_cast<size_t>(x)) * 4;
        return engine::Vec3(img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]);
    }
};
