/*
 * Fills in one day's card of the reward calendar from its reward data and the player's day count.
 * SetRewardData finds the card's place in the cycle, picks the coin or box look, and tells the
 * caller whether the card is the current day. Child objects are looked up by name on each call,
 * and the helpers ignore missing ones, so a card may lack some of the parts.
 */
#include "meta/DailyRewardItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/Format.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"

namespace {
// These keys must match the ones DailyRewardUI writes when a box day is claimed. Coin days do not
// come here.
const char* TypeKey(EDailyRewaradType t) {
    return t == EDailyRewaradType::Surprise_Box_Big ? "Surprise_Box_Big" : "Surprise_Box_Small";
}
void Set(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetText(engine::GameObject* go, const std::string& s, const engine::Color* c = nullptr) {
    if (!go) return;
    if (auto* t = go->GetComponent<engine::ui::Text>()) {
        t->SetText(s);
        if (c) t->SetColor(*c);
    }
}
}  // namespace

engine::GameObject* DailyRewardItemUI::Part(const char* name) const {
    engine::Transform* t = GetTransform()->Find(name);
    return t ? t->GetGameObject() : nullptr;
}

bool DailyRewardItemUI::SetRewardData(int index, int dayCount, int cycleLength, const DailyRewardData& data,
                                      const DailyRewardReplaceData* replace) {
    // The day count keeps growing and is wrapped here: day count 9 in a cycle of 7 gives 2, so the
    // card with index 2, shown as day 3, is current.
    const int c = cycleLength > 0 ? dayCount % cycleLength : 0;
    const bool current = index == c;
    const std::string format = Brae::Txt::TextManager::T("levelformatting", "global");
    const engine::Color gold{1.f, 0.8666667f, 0.043137256f, 1.f};
    const engine::Color white{1.f, 1.f, 1.f, 1.f};
    SetText(Part("DayText"), engine::Format::CSharp(format, index + 1), current ? &gold : &white);
    SetText(Part("CountText"), engine::Format::CSharp("x{0}", replace ? replace->itemCount : data.itemCount));

    bool coinLook = data.rewardType == EDailyRewaradType::Coin_Reward;
    if (!coinLook) {
        // A claimed box day shows what was paid: 0 is stored when coins replaced the box, and the
        // type's own number otherwise. With no record the default is that number, so the box look
        // stays. Days still to come go by the replacement instead.
        if (index < c)
            coinLook =
                engine::PlayerPrefs::GetInt(TypeKey(data.rewardType), static_cast<int>(data.rewardType)) == 0;
        else
            coinLook = replace != nullptr;
    }
    Set(Part("CurrencyReward"), coinLook);
    Set(Part("BoxReward"), !coinLook);
    Set(Part("Claimed"), index < c);
    Set(Part("CurrentImage"), current);
    // The glow marks only a current box day that still has a real box to give.
    Set(Part("Image_Light"), current && data.rewardType != EDailyRewaradType::Coin_Reward && !replace);
    // The current day breathes so the eye finds it.
    engine::Transform* t = GetTransform();
    // Cards are refilled on every refresh, so the old loop is ended and the scale reset before a
    // new one starts; a card that is no longer current goes back to full size.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vec3(1.f));
    if (current)
        engine::DOScale(t, engine::Vec3(1.08f), 0.6f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    return current;
}

void DailyRewardItemUI::HideEffects() {
    Set(Part("Image_Light"), false);
}

ENGINE_TYPE(DailyRewardItemUI, "DailyRewardItemUI", engine::Component) {}
