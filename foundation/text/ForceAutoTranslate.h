#pragma once
// A scene text authored as a key that translates itself when it is first shown.

#include "engine/core/Component.h"

namespace Brae::UI {

// Translates its own text the first time it is enabled while a text manager lives.
class ForceAutoTranslate : public engine::Component {
public:
    bool translated = false;
    void OnEnable() override;
};

}  // namespace Brae::UI
