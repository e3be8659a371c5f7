#pragma once
// A guide layer: one UI element lifted above a dimmed screen, with a speech bubble and a pointing hand.

#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

class GuideView : public engine::Component {
public:
    engine::Ref<engine::Transform> guideTransform;
    engine::Ref<engine::ui::Text> guideText;
    engine::Ref<engine::GameObject> guideTipObj;
    engine::Ref<engine::Transform> handTipTran;

    engine::Ref<engine::Transform> targetTrans;
    engine::Ref<engine::Transform> originParent;
    int originIndex = -1;

    static GuideView* Create();
    GuideView* SetTopTarget(engine::Transform* target, bool isHandTip);
    GuideView* SetGuideText(const std::string& tips, engine::Transform* target, engine::Vec2 offset);
    void CloseGuide();
};
