/*
 * Runs a hint for an item strip as one coroutine, started on enabling and stopped on disabling. It
 * waits for the button to be up, then for the delay, and fades the group in until the strip
 * reports a selection. The follow-up object is off during all of this and comes on at the end.
 */
#include "game/items/ItemsFillerTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/items/ItemsFiller.h"
#include "game/items/LinkWithItem.h"

void ItemsFillerTutorial::OnEnable() {
    if (engine::GameObject* g = toEnableAfterTutorial.Get()) g->SetActive(false);
    StartCoroutine(Hint());
}

void ItemsFillerTutorial::ShowGroup(bool on, float alpha) {
    if (engine::ui::CanvasGroup* g = group.Get()) {
        g->SetAlpha(alpha);
        g->GetGameObject()->SetActive(on);
    }
}

engine::Coroutine ItemsFillerTutorial::Hint() {
    ShowGroup(false, 0.f);
    while (engine::Input::GetMouseButton(0))
        co_await engine::NextFrame();
    co_await engine::WaitForSeconds(delay);
    const float start = engine::Time::GetTime();
    while (true) {
        // Checked before drawing, so a strip that already has a pick, automatic ones included,
        // shows no hint.
        if (filler.Get() && filler->HasEverSelected()) {
            ShowGroup(false, 0.f);
            if (engine::GameObject* g = toEnableAfterTutorial.Get()) g->SetActive(true);
            co_return;
        }
        // With a fade of 0.5 s, 0.2 s after the delay gives 0.4. A zero fade shows the hint at
        // full strength and avoids the division.
        const float t = fadeDuration > 0.f ? (engine::Time::GetTime() - start) / fadeDuration : 1.f;
        ShowGroup(true, engine::Mathf::Clamp01(t));
        co_await engine::NextFrame();
    }
}

ENGINE_TYPE(ItemsFillerTutorial, "ItemsFillerTutorial", engine::Component) {
    using T = ItemsFillerTutorial;
    t.Field("filler", &T::filler)
        .Field("selector_Glitter", &T::selector_Glitter)
        .Field("toEnableAfterTutorial", &T::toEnableAfterTutorial)
        .Field("delay", &T::delay)
        .Field("fadeDuration", &T::fadeDuration)
        .Field("group", &T::group);
}
ENGINE_TYPE(LinkWithItem, "LinkWithItem", engine::Component) {}
