#pragma once
// Whatever stands in front of the studio carries one (the auction stage, the lip filler's close-up camera):
// while it is active the studio's signs are not drawn over it.

#include "engine/core/Component.h"

namespace Game {

class StudioSignCover : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Game
