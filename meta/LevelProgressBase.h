#pragma once
// A view that joins a level on the map to the one before it; filled when the level is unlocked.

#include <functional>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

class LevelNode;

class LevelProgressBase : public engine::Component {
public:
    LevelNode* Data = nullptr;
    std::function<void()> OnPlayAniFinish;

    virtual void InitUI(LevelNode* node) { Data = node; }
    virtual void UpdateProgress() {}
    virtual engine::Coroutine PlayAni();
};
