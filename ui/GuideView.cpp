#include "ui/GuideView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/HandTutorialView.h"
#include "ui/UiTemplates.h"

GuideView* GuideView::Create() {
    return UiTemplates::CreateWith<GuideView>("GuideView");
}

GuideView* GuideView::SetTopTarget(engine::Transform* target, bool isHandTip) {
    if (!target) return this;
    // A guide made this frame is not placed on the screen yet; lifted unplaced, the button would keep
    // its pixels in the guide's unscaled frame and land off the screen.
    engine::ui::Canvas::ForceUpdateCanvases();
    targetTrans = target;
    originParent = target->GetParent();
    originIndex = target->GetSiblingIndex();
    engine::Transform* layer = guideTransform.Get() ? guideTransform.Get() : GetTransform();
    target->SetParent(layer, true);
    if (engine::Transform* hand = handTipTran.Get()) {
        hand->GetGameObject()->SetActive(isHandTip);
        if (isHandTip) {
            UiTemplates::SetPosition(hand, target->GetPosition());
            hand->SetAsLastSibling();
            // The hand's bob runs from where it rests: rest it on the target, not where it was made.
            if (auto* bob = hand->GetGameObject()->GetComponent<HandTutorialView>())
                bob->ShowHandTutorial(hand->GetParent());
        }
    }
    return this;
}

GuideView* GuideView::SetGuideText(const std::string& tips, engine::Transform* target, engine::Vec2 offset) {
    engine::GameObject* bubble = guideTipObj.Get();
    if (!bubble) return this;
    bubble->SetActive(true);
    if (engine::ui::Text* t = guideText.Get()) t->SetText(tips);
    if (target) {
        engine::Transform* b = bubble->GetTransform();
        UiTemplates::SetPosition(b, target->GetPosition());
        UiTemplates::SetLocalPosition(b, b->GetLocalPosition() + engine::Vec3(offset.x, offset.y, 0.f));
    }
    return this;
}

void GuideView::CloseGuide() {
    engine::Transform* target = targetTrans.Get();
    engine::Transform* parent = originParent.Get();
    if (target && parent && originIndex >= 0) {
        target->SetParent(parent, true);
        target->SetSiblingIndex(originIndex);
    }
    targetTrans = nullptr;
    engine::Destroy(GetGameObject());
}

ENGINE_TYPE(GuideView, "Game.GuideView", engine::Component) {
    t.Field("guideTransform", &GuideView::guideTransform);
    t.Field("guideText", &GuideView::guideText);
    t.Field("guideTipObj", &GuideView::guideTipObj);
    t.Field("handTipTran", &GuideView::handTipTran);
}
