#pragma once
// The plain progress bar between two levels of the map.

#include "meta/LevelProgressBase.h"

namespace engine::ui {
class Slider;
}

class LevelProgressBarView : public LevelProgressBase {
public:
    engine::Ref<engine::ui::Slider> progressBar;
    float aniTime = 0.5f;

    static LevelProgressBarView* Create(engine::Transform* parent);
    void InitUI(LevelNode* node) override;
    void UpdateProgress() override;
    engine::Coroutine PlayAni() override;
    float Value() const;
};
