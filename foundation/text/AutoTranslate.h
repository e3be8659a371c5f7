#pragma once
// Scene texts authored as keys, replaced by their translations.

#include "engine/core/Component.h"

namespace Brae::UI {

// Placed once in a scene: translates every text of the loaded scenes when it is created.
class AutoTranslate : public engine::Component {
public:
    void Awake() override;
};

}  // namespace Brae::UI
