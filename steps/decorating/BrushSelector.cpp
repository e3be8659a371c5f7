/*
 * Links the two colour strips to one DragPaint. A pick from either strip ends in OnSelected, which
 * stores the item and lets RefreshBrush pass its colour, mode and radius on; a change of tab goes
 * through PutAwayBrush instead, which takes over the strip's present pick without any bounce or
 * mask flash. Both paths share brushItem and _brushType.
 */
#include "steps/decorating/BrushSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/items/BrushItem.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "steps/decorating/DragPaint.h"

void BrushSelector::Awake() {
    if (ItemsFiller* s = selector.Get()) s->OnSelected.Add(this, &BrushSelector::OnSelectedNormal);
    if (ItemsFiller* s = selector_Glitter.Get()) s->OnSelected.Add(this, &BrushSelector::OnSelectedGlitter);
    // A colour dragged up out of a strip puts the brush under the finger at once.
    engine::Ref<BrushSelector> self(this);
    // Either strip may be missing, so each is checked before it is subscribed to.
    for (ItemsFiller* s : {selector.Get(), selector_Glitter.Get()})
        if (s)
            s->OnCancelledScroll.Add(this, [self] {
                if (self && self->brush) self->brush->ForceValidateDrag();
            });
}

void BrushSelector::Start() {
    PutAwayBrush();
}

void BrushSelector::SetBrushType(EToggleType type) {
    // Set before the brush is put away, because the type decides which strip is asked and whether
    // the colour is sprayed as glitter.
    _brushType = type;
    PutAwayBrush();
}

// A strip that fills at once has already picked its first colour by the time the brush is put away; that
// colour stays in hand, or the first drag would paint nothing until the player tapped it again.
void BrushSelector::PutAwayBrush() {
    DragPaint* b = brush.Get();
    if (!b) return;
    // Hidden first, so the brush stays out of sight when the strip has no pick or the pick is no
    // brush.
    b->GetGameObject()->SetActive(false);
    ItemsFiller* strip = (_brushType == EToggleType::Glitter ? selector_Glitter : selector).Get();
    ItemWidget* picked = strip ? strip->GetSelected() : nullptr;
    auto* item = picked ? dynamic_cast<BrushItem*>(picked->GetItem()) : nullptr;
    if (!item) return;
    b->GetGameObject()->SetActive(true);
    brushItem = item;
    RefreshBrush();
}

void BrushSelector::RefreshBrush() {
    DragPaint* b = brush.Get();
    if (!brushItem || !b) return;
    b->SetColor(brushItem->color, brushItem->subtractive, brushItem->glitter != Glitter::None,
                _brushType == EToggleType::Glitter);
    // The factors multiply: a global scale of 2 and an item's 0.75 give 1.5 times the brush's
    // default radius.
    b->SetBrushRadiusScale(globalBrushRadiusScale * brushItem->radiusMultiplier);
}

void BrushSelector::OnSelectedNormal(bool userSelection, bool fromDrag, ItemWidget* widget) {
    OnSelected(userSelection, fromDrag, widget);
}

void BrushSelector::OnSelectedGlitter(bool userSelection, bool fromDrag, ItemWidget* widget) {
    OnSelected(userSelection, fromDrag, widget);
}

void BrushSelector::OnSelected(bool userSelection, bool fromDrag, ItemWidget* widget) {
    DragPaint* b = brush.Get();
    auto* item = widget ? dynamic_cast<BrushItem*>(widget->GetItem()) : nullptr;
    // A null widget or an item of another kind hides the brush, but brushItem keeps the last
    // colour.
    if (!item) {
        if (b) b->GetGameObject()->SetActive(false);
        return;
    }
    if (b) b->GetGameObject()->SetActive(true);
    brushItem = item;
    RefreshBrush();
    if (!b) return;
    // During a drag the brush is already under the finger, so it is neither sent home nor bounced.
    if (!fromDrag && resetPositionOnSelection) b->ResetDefaultPosition(true);
    if (userSelection && !fromDrag && bounceOnSelection) b->Bounce();
    if (showMaskOnSelection) b->ShowMask();
}

ENGINE_TYPE(BrushSelector, "BrushSelector", engine::Component) {
    t.Field("selector", &BrushSelector::selector);
    t.Field("selector_Glitter", &BrushSelector::selector_Glitter);
    t.Field("brush", &BrushSelector::brush);
    t.Field("bounceOnSelection", &BrushSelector::bounceOnSelection);
    t.Field("showMaskOnSelection", &BrushSelector::showMaskOnSelection);
    t.Field("resetPositionOnSelection", &BrushSelector::resetPositionOnSelection);
    t.Field("globalBrushRadiusScale", &BrushSelector::globalBrushRadiusScale);
}
ENGINE_ENUM(EToggleType, "EToggleType", {"Normal", 0}, {"Glitter", 1});
