#pragma once
// The dressing levels played as a finger would: molded, painted, then dressed from the item strip.

#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "game/flow/ClearNext.h"
#include "game/flow/Steps.h"
#include "game/items/ItemsFiller.h"
#include "game/stage/SnapReceiver.h"
#include "steps/decorating/ModelSelector.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/decorating/PlacingStep.h"
#include "steps/decorating/WrapStep.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "tests/e2e/PlayScenario.h"

class DecoratingScenario : public PlayScenario {
protected:
    DecoratingScenario(const std::string& name, const std::string& level) : PlayScenario(name) {
        Game::GameManager::StartLevelOverride = level;
    }
    ~DecoratingScenario() override { Game::GameManager::StartLevelOverride.clear(); }

    // The level's own first colour: the others are locked.
    PlacingStep* PlayUpToPlacing(Game::Steps* steps) { return PlayUpTo<PlacingStep>(steps, ""); }
    // Molds, paints with the colour (none: the strip's first) until the painting step moves on, and returns
    // the step after it.
    template <class T>
    T* PlayUpTo(Game::Steps* steps, const std::string& colour) {
        auto* molding = WaitForStep<Game::MoldingStep>(steps);
        if (!molding) {
            ADD_FAILURE() << "no molding step; at " << steps->GetCurrentStep()->GetGameObject()->GetName();
            return nullptr;
        }
        SculptUntilDone(molding->sculptableBrush->sculptableMesh.Get(), molding);
        world_->RunFor(0.8f);
        Tap(CentreOf(
            molding->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()));
        auto* painting = WaitForStep<PaintingStep>(steps);
        if (!painting) {
            ADD_FAILURE() << "no painting step; at " << steps->GetCurrentStep()->GetGameObject()->GetName();
            return nullptr;
        }
        RunUntil([&] { return painting->IsNormalSurfaceReady(); }, 60 * 8);
        world_->RunFor(1.f);
        ItemsFiller* strip = painting->filler.Get();
        if (colour.empty() && !strip->GetWidgets().empty() && strip->GetWidgets().front()->GetItem())
            Pick(strip, strip->GetWidgets().front()->GetItem()->GetShortName());
        else
            Pick(strip, colour);
        for (int i = 0; i < 8 && painting->GetProgression() < 1.f; ++i)
            Spray(0.f, 1.f);
        T* next = WaitForStep<T>(steps, 60 * 10);
        if (!next)
            ADD_FAILURE() << "not the step expected; at "
                          << steps->GetCurrentStep()->GetGameObject()->GetName();
        return next;
    }
    // The show that ends a dressing level: Next when it asks for it, else it moves on by itself.
    void FinishShow(Game::Steps* steps) {
        auto* show = WaitForStep<Game::ShowStep>(steps, 60 * 10);
        if (!show) {
            ADD_FAILURE() << "no show step";
            return;
        }
        auto* clearNext = show->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        RunUntil(
            [&] {
                return Game::GameManager::inst->GetState() != Game::GameManager::State::Playing ||
                       (clearNext && clearNext->next.Get() && clearNext->next->IsActiveInHierarchy());
            },
            60 * 8);
        if (Game::GameManager::inst->GetState() == Game::GameManager::State::Playing && clearNext &&
            clearNext->next.Get() && clearNext->next->IsActiveInHierarchy()) {
            world_->RunFor(0.5f);
            Tap(CentreOf(clearNext->next.Get()));
        }
    }
    static SnapReceiver* Socket(PlacingStep* step, const std::string& name) {
        for (SnapReceiver* r : step->GetRoot()->GetComponentsInChildren<SnapReceiver>(true))
            if (r->GetGameObject()->GetName() == name) return r;
        ADD_FAILURE() << "no socket " << name;
        return nullptr;
    }
    // Where the finger must be for the held model to sit on the socket (the model rides above it).
    engine::Vec2 FingerFor(ModelSelector* selector, SnapReceiver* r) {
        const engine::Vec3 s = selector->cam->WorldToScreenPoint(r->GetTransform()->GetPosition());
        return engine::Vec2(s.x, s.y) -
               engine::Vec2(selector->teleportOffset.x * Screen().x, selector->teleportOffset.y * Screen().y);
    }
    // Moves the held finger towards the socket, following it while the piece turns, until it snaps.
    void FollowTo(ModelSelector* selector, SnapReceiver* r, engine::Vec2 from) {
        engine::Vec2 at = from;
        for (int f = 0; f < 90 && !r->isTaken(); ++f) {
            const engine::Vec2 goal = FingerFor(selector, r);
            at += (goal - at) * 0.25f;
            Feed().PointerMove(at);
            Frame();
        }
        Feed().PointerUp(at);
        Frames(3);
    }
    // A downward drag across the middle of the screen, off the box strip, that slides the picked gift box
    // up round the piece; it stops once the box is up. `afterMove` sees each move's frame number.
    void SlideGiftDown(WrapStep* wrap, const std::function<void(int)>& afterMove = {}) {
        engine::Vec2 at = Screen() * 0.5f + engine::Vec2(0.f, 250.f);
        Feed().PointerDown(at);
        Frame();
        for (int f = 0; f < 60 && wrap->GetPhase() == WrapStep::Phase::SlideGift; ++f) {
            at.y -= 8.f;
            Feed().PointerMove(at);
            Frame();
            if (afterMove) afterMove(f);
        }
        Feed().PointerUp(at);
        Frames(2);
    }
    // Presses the widget, pulls it up out of the strip and carries the model to the socket.
    void PullOntoSocket(ModelSelector* selector, ItemsFiller* strip, const std::string& item,
                        SnapReceiver* r) {
        ScrollTo(strip, item);
        engine::Vec2 at = CentreOf(WidgetNamed(strip, item)->GetGameObject());
        Feed().PointerDown(at);
        Frame();
        for (int f = 0; f < 6; ++f) {
            at.y += 12.f;
            Feed().PointerMove(at);
            Frame();
        }
        ASSERT_NE(selector->GetCurrentSelection(), nullptr) << item << " was not pulled out of the strip";
        FollowTo(selector, r, at);
    }
};
