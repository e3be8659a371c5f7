/*
 * Draws a face and a word independently, shows their pictures and pops the group in at a slightly
 * random place. Start does all of this and then hands over to the base popup.
 */
#include "ui/EndEmojiPopup.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"

EndEmojiPopup* EndEmojiPopup::Create() {
    return CreateFrom<EndEmojiPopup>("EndEmojiPopup");
}

// Face 3 gives "emoji/3"; the word pictures differ by their suffix, so word 3 gives "emoji/3_t".
std::string EndEmojiPopup::EmojiPath(int n) {
    return "emoji/" + std::to_string(n);
}

std::string EndEmojiPopup::WordPath(int m) {
    return "emoji/" + std::to_string(m) + "_t";
}

void EndEmojiPopup::Start() {
    // The upper bound is exclusive, so adding one lets the last picture be drawn.
    emoji_ = engine::Random::Range(1, kEmojiCount + 1);
    ShowPicture(emojiImage.Get(), EmojiPath(emoji_));
    word_ = engine::Random::Range(1, kWordCount + 1);
    ShowPicture(emojiImage2.Get(), WordPath(word_));
    if (engine::ui::CanvasGroup* g = mCanvasGroup.Get()) {
        const float x = engine::Random::Range(-5.f, 5.f);
        const float y = engine::Random::Range(-3.f, 3.f);
        UiTemplates::SetLocalPosition(g->GetTransform(), {x, y, 0.f});
        // A quick pop-in; the two seconds are the popup's life either way.
        g->SetAlpha(0.f);
        engine::ui::DOFade(g, 1.f, 0.25f);
        // Grows from 0.6 to full size, and OutBack overshoots a little before settling.
        g->GetTransform()->SetLocalScale(engine::Vec3(0.6f));
        engine::DOScale(g->GetTransform(), 1.f, 0.35f).SetEase(engine::Ease::OutBack);
    }
    // Outside the condition, so the base start also runs when there is no canvas group.
    EndPopupBase::Start();
}

ENGINE_TYPE(EndEmojiPopup, "EndEmojiPopup", EndPopupBase) {
    t.Field("mCanvasGroup", &EndEmojiPopup::mCanvasGroup);
    t.Field("emojiImage", &EndEmojiPopup::emojiImage);
    t.Field("emojiImage2", &EndEmojiPopup::emojiImage2);
}
