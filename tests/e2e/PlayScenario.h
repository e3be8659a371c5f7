#pragma once
// A content scenario that walks a level through its steps: strip picks and the spraying gesture.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/ContentScenario.h"

class PlayScenario : public ContentScenario {
protected:
    explicit PlayScenario(const std::string& name) : ContentScenario(name) {}

    static ItemWidget* WidgetNamed(ItemsFiller* strip, const std::string& shortName) {
        for (auto& w : strip->GetWidgets())
            if (w && w->GetItem() && w->GetItem()->GetShortName() == shortName) return w.Get();
        ADD_FAILURE() << "no widget " << shortName;
        return strip->GetWidgets().front().Get();
    }
    // Swipes the strip until the widget is well on screen.
    void ScrollTo(ItemsFiller* strip, const std::string& shortName) {
        for (int i = 0; i < 12; ++i) {
            const engine::Vec2 p = CentreOf(WidgetNamed(strip, shortName)->GetGameObject());
            const float w = Screen().x;
            if (p.x > 60.f && p.x < w - 60.f) return;
            const float delta = std::clamp(p.x - w * 0.5f, -w * 0.4f, w * 0.4f);
            std::vector<engine::Vec2> path;
            for (int k = 0; k <= 20; ++k)
                path.push_back(engine::Vec2(w * 0.5f + delta * (0.5f - static_cast<float>(k) / 20.f), p.y));
            // Held still before the release, so the strip does not coast on.
            for (int k = 0; k < 15; ++k)
                path.push_back(path.back());
            Drag(path);
            Frames(40);
        }
    }
    // Taps the widget of the strip (scrolled into view first).
    void Pick(ItemsFiller* strip, const std::string& shortName) {
        ScrollTo(strip, shortName);
        Tap(CentreOf(WidgetNamed(strip, shortName)->GetGameObject()));
        ASSERT_NE(strip->GetSelected(), nullptr);
        EXPECT_EQ(strip->GetSelected()->GetItem()->GetShortName(), shortName);
    }
    Game::Steps* WaitForPlaying(const std::string& level) {
        if (!engine::SceneManager::LoadScene("start")) return nullptr;
        RunUntil(
            [] {
                auto* gm = Game::GameManager::inst;
                return gm && gm->GetState() == Game::GameManager::State::Playing && gm->GetSteps() &&
                       gm->GetSteps()->IsStarted();
            },
            60 * 20);
        auto* gm = Game::GameManager::inst;
        if (!gm || !gm->GetLevelData() || gm->GetLevelData()->GetName() != level) return nullptr;
        return gm->GetSteps();
    }
    template <class T>
    T* WaitForStep(Game::Steps* steps, int frames = 60 * 8) {
        RunUntil([&] { return dynamic_cast<T*>(steps->GetCurrentStep()) != nullptr; }, frames);
        return dynamic_cast<T*>(steps->GetCurrentStep());
    }
    // Holds the brush still on the face until it sprays, then sweeps rows over the face between the two
    // heights (fractions of the head from its bottom), and lifts.
    void Spray(float from, float to) {
        const engine::Vec2 s = Screen(), c = s * 0.5f;
        const float half = s.y * 0.25f;
        std::vector<engine::Vec2> path;
        const engine::Vec2 start = c + engine::Vec2(0.f, (from + to - 1.f) * half);
        for (int i = 0; i < 70; ++i)
            path.push_back(start);
        const int rows = 10;
        for (int r = 0; r <= rows; ++r) {
            const float y = c.y + ((from + (to - from) * static_cast<float>(r) / rows) * 2.f - 1.f) * half;
            for (int k = 0; k <= 24; ++k) {
                const float t = static_cast<float>(k) / 24.f;
                const float x = c.x + ((r % 2 == 0) ? (t * 2.f - 1.f) : (1.f - t * 2.f)) * half;
                path.push_back(engine::Vec2(x, y));
            }
        }
        Drag(path);
        Frames(2);
    }
};
