/*
 * Fills a strip entry from a BrushItem, marks it when picked and keeps its group's lock up to
 * date. SetItem chooses between the brush and the eraser look and finds the group; SetSelected
 * relies on both, so beyond the base behaviour it does nothing until a BrushItem is set. With
 * handleLocking off the lock is left alone throughout, while swatch and badges still work.
 */
#include "steps/decorating/BrushItemWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/items/BrushItem.h"
#include "services/unlocks/LockWidget.h"
#include "services/unlocks/UnlockManager.h"

void BrushItemWidget::BrushSettings::SetVisible(bool visible) {
    if (engine::ui::Image* i = background.Get()) i->GetGameObject()->SetActive(visible);
    if (engine::ui::Image* i = brush.Get()) i->GetGameObject()->SetActive(visible);
    // Cleared whether shown or hidden, so a refilled entry carries no mark until SetSelected puts
    // one on.
    ShowSelected(false);
}

void BrushItemWidget::BrushSettings::ShowSelected(bool visible) {
    if (engine::ui::Image* i = selected.Get()) i->GetGameObject()->SetActive(visible);
}

void BrushItemWidget::Awake() {
    ItemWidget::Awake();
    OnTapped.Add(this, [this](ItemWidget*) { AnswerLockedTap(); });
}

bool BrushItemWidget::IsLocked() const {
    LockWidget* lock = lockWidget.Get();
    UnlockManager* u = UnlockManager::Instance();
    // Without a lock badge, with locking off or with no manager the colour counts as open.
    if (!lock || !handleLocking || !u) return false;
    return u->GetUnlockType(lock->id, lock->defaultUnlock) != UnlockManager::UnlockType::Unlocked;
}

void BrushItemWidget::AnswerLockedTap() {
    if (!IsLocked()) return;
    engine::Transform* t = lockWidget->GetTransform();
    // Ends a punch still running and restores full scale, so quick taps don't start from a
    // half-shaken size.
    engine::Tweens::Complete(t);
    t->SetLocalScale(engine::Vec3(1.f));
    engine::DOPunchScale(t, engine::Vec3(lockedTapPunch), lockedTapSeconds, 4, 0.5f);
}

bool BrushItemWidget::CanHandle(const Item* item) const {
    return dynamic_cast<const BrushItem*>(item) != nullptr;
}

void BrushItemWidget::SetItem(Item* item) {
    ItemWidget::SetItem(item);
    brushItem = dynamic_cast<BrushItem*>(item);
    if (!brushItem) return;
    if (brushItem->subtractive) {
        brush.SetVisible(false);
        eraser.SetVisible(true);
        // An eraser is the same in both tabs.
        if (engine::GameObject* g = brush_glitter.Get()) g->SetActive(false);
    } else {
        brush.SetVisible(true);
        eraser.SetVisible(false);
        // The swatch is drawn a little brighter than the paint, 0.5 becoming 0.55 per channel, and
        // fully opaque whatever the item's alpha.
        const engine::Color c = brushItem->color;
        if (engine::ui::Image* swatch = brush.brush.Get())
            swatch->SetColor(engine::Color(c.r * brushColorMultiplier, c.g * brushColorMultiplier,
                                           c.b * brushColorMultiplier, 1.f));
        // SetBrushGlitter only stores the flag, so it has to be called before SetItem for the
        // badge to follow.
        if (engine::GameObject* g = brush_glitter.Get()) g->SetActive(m_isBrushGlitter);
    }
    if (engine::GameObject* g = glitter.Get()) g->SetActive(brushItem->glitter != Glitter::None);
    group = nullptr;
    if (!lockWidget && handleLocking) lockWidget = GetGameObject()->GetComponentInChildren<LockWidget>(true);
    if (LockWidget* lock = lockWidget.Get(); lock && handleLocking) {
        // A colour in no group leaves this null, and SetSelected then skips the unlock data.
        group = BrushGroups::inst ? BrushGroups::inst->FindGroupByBrushName(brushItem->GetName()) : nullptr;
        lock->InitWith(group ? group->id : std::string(), UnlockManager::UnlockType::LockedUntilMet);
    }
}

void BrushItemWidget::SetSelected(bool selected, bool force) {
    ItemWidget::SetSelected(selected, force);
    if (!brushItem) return;
    (brushItem->subtractive ? eraser : brush).ShowSelected(selected);
    // Only picking goes further; losing the selection leaves the group's state as it is.
    if (!selected || !handleLocking || !group) return;
    if (LockWidget* lock = lockWidget.Get()) {
        if (UnlockManager* u = UnlockManager::Instance()) u->SetNewUnlock(group->id, false);
        lock->RefreshUI();
    }
}

ENGINE_STRUCT(BrushItemWidget::BrushSettings, "BrushItemWidget.BrushSettings") {
    t.Field("background", &BrushItemWidget::BrushSettings::background);
    t.Field("brush", &BrushItemWidget::BrushSettings::brush);
    t.Field("selected", &BrushItemWidget::BrushSettings::selected);
    t.Field("glitter", &BrushItemWidget::BrushSettings::glitter);
}

ENGINE_TYPE(BrushItemWidget, "BrushItemWidget", ItemWidget) {
    t.Field("brush", &BrushItemWidget::brush);
    t.Field("eraser", &BrushItemWidget::eraser);
    t.Field("glitter", &BrushItemWidget::glitter);
    t.Field("brush_glitter", &BrushItemWidget::brush_glitter);
    t.Field("lockWidget", &BrushItemWidget::lockWidget);
}
