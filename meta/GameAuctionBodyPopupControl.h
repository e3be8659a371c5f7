#pragma once
// The try-a-body popup's look on an auction level: no video badge when the body is free there, and the
// newer body picture where contextual videos are on.

#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
}

class GameAuctionBodyPopupControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_RV;
    engine::Ref<engine::ui::RectTransform> ButtonText;
    engine::Ref<engine::GameObject> oldBody, newBody;

    void OnEnable() override;
};
