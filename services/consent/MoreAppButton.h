#pragma once
// The cross-promotion button: shown only with its switch on and the promotion ready.

#include "engine/core/Component.h"

class MoreAppButton : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void ShowMoreApps();
};
