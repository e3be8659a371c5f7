/*
 * Lights a white graphic and fades it out through a static Show, which does nothing while no
 * instance is registered. Awake registers the instance and hides the graphic; the end of the fade
 * hides it again.
 */
#include "meta/ScreenFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"

void ScreenFlash::Awake() {
    inst = this;
    if (engine::ui::Graphic* g = flash.Get()) g->GetGameObject()->SetActive(false);
}

void ScreenFlash::OnDestroy() {
    if (inst == this) inst = nullptr;
}

void ScreenFlash::Show() {
    ScreenFlash* f = inst;
    engine::ui::Graphic* g = f ? f->flash.Get() : nullptr;
    if (!g) return;
    // An earlier fade left running would hide the graphic in the middle of this flash.
    engine::Tweens::Kill(g);
    g->GetGameObject()->SetActive(true);
    g->SetColor(engine::Color(1.f, 1.f, 1.f, 1.f));
    engine::ui::DOFade(g, 0.f, f->duration)
        .SetUpdate(true)
        .OnComplete([ref = engine::Ref<engine::ui::Graphic>(g)] {
            if (engine::ui::Graphic* x = ref.Get()) x->GetGameObject()->SetActive(false);
        });
}

ENGINE_TYPE(ScreenFlash, "ScreenFlash", engine::Component) {
    t.Field("flash", &ScreenFlash::flash);
    t.Field("duration", &ScreenFlash::duration);
}
