/*
 * Shows one of three looks: a sprite, a line of text, or nothing. Other code sets currentEmotion,
 * Update notices that it differs from lastEmotion, and RefreshUI switches the two groups and fills
 * the visible one. Sprites are picked through an index shared by all instances, which moves on
 * with each pick.
 */
#include "game/stage/CharacterEmotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"

namespace Game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void CharacterEmotion::Emotion::AssignTo(engine::ui::Image* image) const {
    // The start is drawn once, on first use, and -1 marks that it has not been drawn yet.
    if (emotionIndex == -1) emotionIndex = engine::Random::Range(0, 10000);
    if (emotions.empty()) return;
    // The index runs on without wrapping and the modulo fits it to each list: with 3 sprites,
    // index 7 shows sprite 1 and index 8 shows sprite 2.
    if (image) image->SetSprite(emotions[static_cast<size_t>(emotionIndex) % emotions.size()].Get());
    ++emotionIndex;
}

void CharacterEmotion::OnEnable() {
    lastEmotion = Type::None;
    RefreshUI();
}

void CharacterEmotion::Update() {
    // Refreshing only on a change matters, because each refresh advances the sprite. A new
    // currentEmotionText alone is not noticed; call RefreshUI after setting it.
    if (currentEmotion != lastEmotion) RefreshUI();
}

void CharacterEmotion::RefreshUI() {
    if (currentEmotion == Type::Text) {
        SetActive(emotionImageGroup, false);
        SetActive(emotionTextGroup, true);
        if (engine::ui::Text* t = emotionText.Get())
            t->SetText(Brae::Txt::TextManager::T(currentEmotionText, "global"));
    } else if (currentEmotion == Type::None) {
        SetActive(emotionImageGroup, false);
        SetActive(emotionTextGroup, false);
    } else {
        SetActive(emotionImageGroup, true);
        SetActive(emotionTextGroup, false);
        // The first entry of the matching type wins. With no match the group is still shown,
        // holding its previous sprite.
        for (const Emotion& e : emotions)
            if (e.type == currentEmotion) {
                e.AssignTo(emotionImage.Get());
                break;
            }
    }
    lastEmotion = currentEmotion;
}

}  // namespace Game

using CE = Game::CharacterEmotion;
// The numbers must stay in step with the enum in the header.
ENGINE_ENUM(CE::Type, "CharacterEmotion.Type", {"None", 0}, {"Idle", 1}, {"Happy", 2}, {"Neutral", 3},
            {"Unhappy", 4}, {"Text", 5});
ENGINE_STRUCT(CE::Emotion, "CharacterEmotion.Emotion") {
    t.Field("type", &CE::Emotion::type).Field("emotions", &CE::Emotion::emotions);
}
ENGINE_TYPE(CE, "Game.CharacterEmotion", engine::Component) {
    t.Field("emotionImageGroup", &CE::emotionImageGroup)
        .Field("emotionImage", &CE::emotionImage)
        .Field("emotionTextGroup", &CE::emotionTextGroup)
        .Field("emotionText", &CE::emotionText)
        .Field("background", &CE::background)
        .Field("RepairSculptures_flag", &CE::RepairSculptures_flag)
        .Field("emotions", &CE::emotions)
        .Field("currentEmotion", &CE::currentEmotion)
        .Field("currentEmotionText", &CE::currentEmotionText);
}
