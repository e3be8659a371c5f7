/*
 * Fills the album with a coroutine that walks the levels below the current one and clones the
 * template for each level with a stored star count. Enabling the object starts the fill when
 * autoFill is set, and disabling it clears the list. Fill clears first, so a repeated call starts
 * over instead of adding the photos twice.
 */
#include "ui/PolaroidsFiller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/GameManager.h"
#include "ui/PolaroidWidget.h"
#include "ui/PolaroidsManager.h"

void PolaroidsFiller::Awake() {
    scrollView_ = GetComponentInParent<engine::ui::ScrollRect>(true);
}

void PolaroidsFiller::OnEnable() {
    ScrollToTop();
    if (autoFill) Fill();
}

void PolaroidsFiller::ScrollToTop() {
    if (engine::ui::ScrollRect* s = scrollView_.Get()) s->SetNormalizedPosition(engine::Vec2(0.f, 1.f));
}

void PolaroidsFiller::Fill() {
    Clear();
    filling_ = StartCoroutine(FillCR());
}

void PolaroidsFiller::Clear() {
    // The fill has to stop before the list is emptied, or it would go on adding photos to a
    // cleared album.
    StopAllCoroutines();
    ScrollToTop();
    for (engine::Ref<PolaroidWidget>& w : widgets)
        if (PolaroidWidget* p = w.Get()) engine::Destroy(p->GetGameObject());
    widgets.clear();
}

engine::Coroutine PolaroidsFiller::FillCR() {
    PolaroidWidget* tmpl = widgetTemplate.Get();
    if (!tmpl) co_return;
    const Game::GameManager* gm = Game::GameManager::inst;
    // The current level itself is left out: a value of 3 looks at levels 0 to 2.
    const int played = gm ? gm->GetCurrentLevel() : 0;
    for (int level = 0; level < played; ++level) {
        if (!PolaroidsManager::HasPolaroid(level)) continue;
        // The wait comes after the HasPolaroid check, so levels without a photo cost no frames.
        if (widgetsFillFrameWait > 0) co_await engine::WaitFrames(widgetsFillFrameWait);
        // The template may go with a scene change while the album fills.
        if (!(tmpl = widgetTemplate.Get())) co_return;
        PolaroidWidget* w = engine::Instantiate(tmpl, GetTransform(), false);
        if (!w) continue;
        engine::Transform* t = w->GetTransform();
        t->SetLocalPosition(engine::Vec3(0.f));
        t->SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
        t->SetLocalScale(widgetsScale);
        w->GetGameObject()->SetActive(true);
        w->InitWith(level);
        widgets.emplace_back(w);
    }
    // Raised even when no level had a photo, but not when the template is missing.
    if (OnGlobalFilled.HasSubscribers()) OnGlobalFilled.Invoke(this);
    if (!scrollView_.Get()) co_return;
    co_await engine::WaitForEndOfFrame();
    ScrollToTop();
}

ENGINE_TYPE(PolaroidsFiller, "PolaroidsFiller", engine::Component) {
    t.Field("autoFill", &PolaroidsFiller::autoFill);
    t.Field("widgetTemplate", &PolaroidsFiller::widgetTemplate);
    t.Field("widgetsFillFrameWait", &PolaroidsFiller::widgetsFillFrameWait);
    t.Field("widgetsScale", &PolaroidsFiller::widgetsScale);
    t.Method("Fill", &PolaroidsFiller::Fill);
    t.Method("Clear", &PolaroidsFiller::Clear);
}
