/*
 * Shows one randomly picked word picture with a short pop-in, then leaves the timed removal to
 * EndPopupBase.
 */
#include "ui/EndWordAnimPopup.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "ui/EndEmojiPopup.h"

EndWordAnimPopup* EndWordAnimPopup::Create() {
    return CreateFrom<EndWordAnimPopup>("EndWordAnimPopup");
}

void EndWordAnimPopup::Start() {
    word_ = engine::Random::Range(1, EndEmojiPopup::kWordCount + 1);
    ShowPicture(emojiImage2.Get(), EndEmojiPopup::WordPath(word_));
    engine::Transform* t = GetTransform();
    t->SetLocalScale(engine::Vec3(0.5f));
    engine::DOScale(t, 1.f, 0.4f).SetEase(engine::Ease::OutBack);
    // The base Start begins the countdown, so without this call the popup would stay on screen and
    // destroyAction would not run.
    EndPopupBase::Start();
}

ENGINE_TYPE(EndWordAnimPopup, "EndWordAnimPopup", EndPopupBase) {
    t.Field("emojiImage2", &EndWordAnimPopup::emojiImage2);
}
