#pragma once
// A world with a 800 x 600 screen, an event system and helpers for canvases at scale 1.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(800, 600);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A canvas drawn 1:1 in screen pixels.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        Canvas* c = CreateCanvas(name, order);
        c->GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
        c->UpdateRootPlacement();
        return c;
    }
    // An image centred at `centre` (screen pixels, canvas centre at 400, 300) of `size`.
    Image* MakeImage(Transform* parent, const std::string& name, Vec2 centre, Vec2 size) {
        Image* img = CreateImage(parent, name, Color(1, 1, 1, 1), size);
        img->GetRectTransform()->SetAnchoredPosition(centre - Vec2(400, 300));
        return img;
    }
    void Frame() { world.Step(1.f / 60.f); }
    void Tap(Vec2 p) {
        world.GetInputFeed().PointerMove(p);
        world.GetInputFeed().PointerDown(p);
        world.GetInputFeed().PointerUp(p);
        Frame();
    }
    // Presses at `from` and moves to `to` over `steps` frames, still holding.
    void PressAndMove(Vec2 from, Vec2 to, int steps) {
        auto& feed = world.GetInputFeed();
        feed.PointerMove(from);
        feed.PointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            feed.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
    }
    void Release(Vec2 at) {
        world.GetInputFeed().PointerUp(at);
        Frame();
    }
    GameObject* TopHit(Vec2 p) {
        UiSystem::Find()->UpdateCanvases();
        auto hits = events->RaycastAll(p);
        return hits.empty() ? nullptr : hits.front().gameObject;
    }

    World world;
    EventSystem* events = nullptr;
};

}  // namespace uitest
