#pragma once
// Puts the level's own piece on the step scene's turntable when the steps start: a scene serves every level
// of its kind, and holds the piece of the first one until then.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game {

class Steps;

class PieceFromLevel : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnStepsInit(Steps* steps);

private:
    void Unsubscribe();
    engine::EventToken token = 0;
    bool subscribed = false;
};

}  // namespace Game
