#pragma once
// A "LOADING" panel over every screen while a level is being built: a build after a video or from the
// map can take many seconds on a slow device, and a still screen then looks frozen.

#include "engine/core/Component.h"

class LoadingSign : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;

    void Awake() override;
    void OnDestroy() override;

private:
    void Show(bool building);
};
