#pragma once
// The map's button that pays coins for a rewarded video.

#include "engine/core/Component.h"

class OstrelButton;
class Rewarder;
class LevelMainUIView;
namespace engine::ui {
class Text;
}

class LevelCoinRVButton : public engine::Component {
public:
    engine::Ref<OstrelButton> button;
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<LevelMainUIView> map;
    engine::Ref<Rewarder> _rewarder;
    int getCoinValue = 0;

    void Start() override;
    void OnEnable() override;
    void OnClick();
};
