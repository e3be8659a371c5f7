#pragma once
// Puts the level's ice block into the step scene when the steps start, once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class IceCutPiece;
namespace Game {
class Steps;
}

class IceObjFromABLoad : public engine::Component {
public:
    std::vector<engine::Ref<IceCutPiece>> m_offsetIceCutPieces;

    void Awake() override;
    void OnDestroy() override;
    void OnStepsInit(Game::Steps* steps);
    engine::GameObject* GetBlock() const { return block.Get(); }

private:
    void Unsubscribe();
    engine::EventToken token = 0;
    bool subscribed = false;
    engine::Ref<engine::GameObject> block;
};
