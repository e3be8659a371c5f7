#pragma once
// The level's picture shown large while its entry on the map unlocks.

#include "engine/core/Component.h"

namespace engine {
class Texture;
}
namespace engine::ui {
class RawImage;
}

class LevelUnlockPop : public engine::Component {
public:
    engine::Ref<engine::ui::RawImage> levelIcon;
    engine::Ref<engine::Transform> rootTran;

    static LevelUnlockPop* Create();
    void ShowUI(engine::Texture* iconSprite, engine::Vec3 position);
};
