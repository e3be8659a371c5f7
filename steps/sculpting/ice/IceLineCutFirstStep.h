#pragma once
// The first line cut of the ice block: round the top, the flag turns a quarter when it is done.

#include "steps/sculpting/ice/IceLineCutStep.h"

namespace Game {

class IceLineCutFirstStep : public IceLineCutStep {
public:
    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    void Complete() override;
    bool CanShowEndEmoji() override { return false; }
};

}  // namespace Game
