#pragma once
// The gate to the main scene: applies the remote values, loads the tables and the scene "main".

#include "engine/async/Coroutine.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"

class Main : public engine::Component {
public:
    bool onlyWarningsAndErrorLogOnAppStore = true;
    int targetFPS = 60;
    engine::ThreadPriority backgroundLoadingPriority = engine::ThreadPriority::High;
    void Awake() override;
};
