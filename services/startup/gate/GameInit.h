#pragma once
// Start scene set-up: frame rate, loading priority, random seed and the publisher SDK.

#include "engine/async/Coroutine.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"

class GameInit : public engine::Component {
public:
    void Awake() override;

private:
    void OnPromotionReady(bool ready);
};
