#pragma once
// Shows an object a while after being enabled.

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

class EnableIn : public engine::Component {
public:
    float delay = 1.f;
    engine::Ref<engine::GameObject> toEnable;
    bool unscaledTime = false;

    void OnEnable() override;
    float GetTime() const;

protected:
    engine::Coroutine ShowLater();
};
