#pragma once
// Scene texts authored as keys, replaced by their translations.

#include "engine/core/Component.h"

namespace Brae::UI {

// Marks a text that must be left alone (a number, a name filled by code).
class DisableAutoTranslate : public engine::Component {};

// Placed once in a scene: translates every text of the loaded scenes when it is created.
class AutoTranslate : public engine::Component {
public:
    void Awake() override;
};

// Translates its own text the first time it is enabled while a text manager lives.
class ForceAutoTranslate : public engine::Component {
public:
    bool translated = false;
    void OnEnable() override;
};

}  // namespace Brae::UI
