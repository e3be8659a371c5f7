#pragma once
// The second line cut of the ice block: the pieces freed by the first cut stand apart while the stick
// goes round again.

#include <vector>

#include "steps/sculpting/ice/IceLineCutStep.h"

namespace Game {

class IceLineCutSecondStep : public IceLineCutStep {
public:
    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    void Complete() override;

private:
    std::vector<engine::Ref<IceCutPiece>> m_offsetIceCutPieces;
};

}  // namespace Game
