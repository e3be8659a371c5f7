#pragma once
// Placed in a scene: starts the reminder scheduler when a reminder schedule is switched on.

#include "engine/core/Component.h"

class SimpleAndroidNotficationLanuch : public engine::Component {
public:
    void Start() override;
};
