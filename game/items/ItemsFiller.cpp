/*
 * Builds a strip of widgets from a list of items, keeps track of the selected one and turns taps
 * and drags into selections. Fill clears the strip and starts a coroutine that makes the widgets
 * and then announces the result. Taps and drags go to Select, which may hand the decision to the
 * installed hook; DoSelectionNow then changes the state and raises the events. A drag that picks a
 * widget also switches the scroll rect off until the button is up. The items must be set before
 * Fill.
 */
#include "game/items/ItemsFiller.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/input/DragInterceptor.h"
#include "game/items/ItemWidget.h"
#include "game/items/ModelItem.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "services/startup/switches/RedesignUIDataManager.h"

namespace {
bool Contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}
// The tag is compared in lower case, so "Body" counts as well. Null and items of other types give
// false through the cast.
bool IsBodyModel(const Item* item) {
    auto* m = dynamic_cast<const ModelItem*>(item);
    return m && engine::ToLowerAscii(m->tag) == "body";
}
}  // namespace

// Without an installed source this is false, and the remote switch is not asked.
bool ItemsFiller::CinematicBlocksStrips() {
    return CinematicAnimatingSource && CinematicAnimatingSource() &&
           RedesignUIDataManager::IsCoinsUseChanges();
}

void ItemsFiller::Awake() {
    widgets.reserve(256);
    if (DragInterceptor* d = dragInterceptor.Get()) d->OnDrag.Add(this, &ItemsFiller::CancelScrollRectDrag);
    scrollRect = GetGameObject()->GetComponentInParent<engine::ui::ScrollRect>(true);
    // Clear returns the list to this position.
    if (auto* s = scrollRect.Get()) defaultScrollRectPosition = s->GetNormalizedPosition();
}

// Disabling in mid-fill keeps the widgets made so far, but FinishFill is not reached. It takes
// another Fill to complete the strip.
void ItemsFiller::OnDisable() {
    StopAllCoroutines();
}

// Undoes the switch-off from CancelScrollRectDrag. It polls the button, because the end of the
// drag is not reported to this class.
void ItemsFiller::LateUpdate() {
    engine::ui::ScrollRect* s = scrollRect.Get();
    if (s && !s->IsEnabled() && !engine::Input::GetMouseButton(0)) s->SetEnabled(true);
}

void ItemsFiller::Fill() {
    // An inactive strip returns before Clear, so its present widgets stay.
    if (!GetGameObject()->IsActiveInHierarchy()) return;
    Clear();
    StartCoroutine(FillSequence());
}

// Stops a running fill first; otherwise it would go on adding widgets to the emptied list. The
// selection is dropped without raising the selection events.
void ItemsFiller::Clear() {
    StopAllCoroutines();
    selected = engine::Ref<ItemWidget>();
    hasEverSelected = false;
    for (auto& w : widgets)
        if (ItemWidget* widget = w.Get()) engine::DestroyImmediate(widget->GetGameObject());
    widgets.clear();
    if (auto* s = scrollRect.Get()) s->SetNormalizedPosition(defaultScrollRectPosition);
    if (engine::GameObject* t = TwoBody.Get()) t->SetActive(false);
}

// Decides by name whether an item is left out. In the glow test, a glow name needs "clayglow" or
// the level's name followed by "glow": on level "hulk", "hulklefteyehulkglow" stays and
// "veilbrideglow" goes. Outside the test every glow name goes, clay included.
bool ItemsFiller::Skip(const std::string& shortName) const {
    const bool glowTest = GlowABTestSource && GlowABTestSource();
    const bool glow = Contains(shortName, "glow");
    if (glowTest && glow) {
        const std::optional<std::string> level = LevelResourceSource ? LevelResourceSource() : std::nullopt;
        // Outside a level the search needs text that item names do not hold. An empty string would
        // be found in every name and let all glow items through.
        const std::string levelGlow = level ? *level + "glow" : std::string("\x01");
        if (!Contains(shortName, "clayglow") && !Contains(shortName, levelGlow)) {
            engine::Log::Error("不是本关卡需求组件跳过生成");
            return true;
        }
    }
    if (!glowTest && glow) {
        engine::Log::Error("普通分组跳过生成glowItem");
        return true;
    }
    if (!ABTest3_0_0::Exaggerated_3D_decorations() && Contains(shortName, "new3d")) {
        engine::Log::Error("不是新配饰分组跳过生成:" + shortName);
        return true;
    }
    return false;
}

engine::Coroutine ItemsFiller::FillSequence() {
    // Leaves without FinishFill, so listeners hear nothing and nothing is auto-selected.
    if (!hasItems || itemPrefabs.empty()) co_return;
    // A copy, because the coroutine sleeps between items and the step may replace the public list
    // meanwhile.
    const std::vector<Item*> toShow = items;
    for (Item* item : toShow) {
        if (!item || Skip(item->GetShortName())) continue;
        // Placed after the skip test, so left-out items cost no frames: five items with two
        // skipped and a wait of 1 take three frames. Zero builds the whole strip in one go.
        if (itemFillFrameWait > 0) co_await engine::WaitFrames(itemFillFrameWait);
        // Ending early still leads to FinishFill, so a two-body strip is announced and
        // auto-selected like the others.
        if (!CreateWidget(item)) break;
    }
    FinishFill();
}

// Listeners hear of the filled strip before the automatic pick. That pick is the first widget
// made, which need not belong to the first item in the list.
void ItemsFiller::FinishFill() {
    OnGlobalFilled.Invoke(this);
    if (autoSelectFirst && !widgets.empty()) Select(widgets.front().Get(), false, false);
}

bool ItemsFiller::CreateWidget(Item* item) {
    ItemWidget* prefab = nullptr;
    // The first template that accepts the item wins, so the order of itemPrefabs matters when
    // several would take it.
    for (auto& p : itemPrefabs)
        if (p.Get() && p->CanHandle(item)) {
            prefab = p.Get();
            break;
        }
    if (!prefab) {
        engine::Log::Error("ItemsFiller: no widget template takes " + item->GetShortName());
        // An item without a template is passed over; true lets the fill go on.
        return true;
    }
    const bool twoBody = ABTest2_8_0::IsTwoOptionsBody() && IsBodyModel(item);
    engine::Transform* parent = GetTransform();
    // widgets does not hold the new one yet, so size 0 means the left place and size 1 the right.
    // Without these objects the widget goes into the strip itself.
    if (twoBody && widgets.empty() && TwoBody_Left.Get()) parent = TwoBody_Left->GetTransform();
    if (twoBody && widgets.size() == 1 && TwoBody_Right.Get()) parent = TwoBody_Right->GetTransform();
    engine::GameObject* go = engine::Instantiate(prefab->GetGameObject(), parent, false);
    auto* widget = go->GetComponent<ItemWidget>();
    widget->OnTapped.Add(this, [this](ItemWidget* w) { Select(w, true, false); });
    go->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    go->GetTransform()->SetLocalScale(itemsScale);
    widget->SetGlitter(m_isBrushGlitter);
    widget->SetItem(item);
    // Forced, because a new widget already counts as unselected and the plain call could return
    // before hiding the marker.
    widget->SetSelected(false, true);
    widget->Init();
    widgets.emplace_back(widget);
    // Now the new widget is counted. The second body ends the fill, and later items get no widget.
    if (twoBody && widgets.size() == 2) {
        TwoBodyObjectControl();
        return false;
    }
    return true;
}

void ItemsFiller::TwoBodyObjectControl() {
    if (engine::GameObject* t = TwoBody.Get()) t->SetActive(true);
    for (auto& h : HideObjects)
        if (engine::GameObject* g = h.Get()) g->SetActive(false);
    if (engine::ui::RectTransform* f = FingerTip.Get()) {
        f->GetTransform()->SetLocalScale(engine::Vec3(0.8f));
        f->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        // Both anchors sit at the parent's bottom centre, so the position below is an offset from
        // that point.
        f->SetAnchorMin(engine::Vec2(0.5f, 0.f));
        f->SetAnchorMax(engine::Vec2(0.5f, 0.f));
        f->SetAnchoredPosition(engine::Vec2(-250.f, 350.f));
    }
}

// Entry point for picks. Automatic ones work on a disabled strip, taps and drags do not, and the
// cinematic block stops both.
void ItemsFiller::Select(ItemWidget* widget, bool userAction, bool fromDrag) {
    if (CinematicBlocksStrips()) return;
    if (userAction && !IsActiveAndEnabled()) return;
    const bool freeHere = ABTest2_9_0::vipLevelsFree() && IsUnderPlacingStep && IsUnderPlacingStep(this);
    // A null widget, meaning no selection, has nothing to ask about and goes straight on. So do
    // strips under the placing step while VIP levels are free.
    if (widget && OnSelectIntent && !freeHere) {
        // The hook may answer much later, after the strip was refilled or destroyed. The callback
        // therefore holds refs and checks both before it acts.
        engine::Ref<ItemsFiller> self = this;
        engine::Ref<ItemWidget> target = widget;
        OnSelectIntent(
            widget->GetItem() ? widget->GetItem()->GetShortName() : std::string(),
            [self, target, userAction, fromDrag] {
                if (self.Get() && target.Get()) self->DoSelectionNow(target.Get(), userAction, fromDrag);
            },
            [](const std::string& reason) {
                // A refusal leaves the selection as it was; an empty reason refuses without a log
                // line.
                if (!reason.empty()) engine::Log::Warning(reason);
            });
        return;
    }
    DoSelectionNow(widget, userAction, fromDrag);
}

// Picking A and then B deselects A and selects B. Picking A again depends on reselect: if true, A
// stays selected, bounces and is reported once more; if false, A is deselected and the events
// carry null.
void ItemsFiller::DoSelectionNow(ItemWidget* widget, bool userAction, bool fromDrag) {
    const bool changed = widget != selected.Get();
    if (widget) hasEverSelected = true;
    if (ItemWidget* s = selected.Get(); s && (changed || !reselect)) {
        s->SetSelected(false, false);
        selected = engine::Ref<ItemWidget>();
    }
    if (changed) {
        if (widget) widget->SetSelected(true, reselect);
        selected = widget;
    }
    if (bounceOnSelected)
        if (ItemWidget* s = selected.Get()) s->Bounce();
    // Raised last, so listeners that call GetSelected see the new state.
    OnSelected.Invoke(userAction, fromDrag, selected.Get());
    OnGlobalSelected.Invoke(userAction, selected.Get());
}

// A widget that is not in this strip is left alone. The list entry goes before the object is
// destroyed.
void ItemsFiller::Remove(ItemWidget* widget) {
    auto it = std::find_if(widgets.begin(), widgets.end(), [&](const auto& w) { return w.Get() == widget; });
    if (it == widgets.end()) return;
    widgets.erase(it);
    engine::DestroyImmediate(widget->GetGameObject());
}

void ItemsFiller::EnableWidget(const Item* item) {
    for (auto& w : widgets)
        if (w.Get() && w->GetItem() == item) {
            w->GetGameObject()->SetActive(true);
            return;
        }
}

// Hidden widgets do not count, so a strip with all of them switched off is empty. The test reads
// each widget's own flag, so hiding the strip itself changes nothing.
bool ItemsFiller::isEmpty() const {
    return std::none_of(widgets.begin(), widgets.end(),
                        [](const auto& w) { return w.Get() && w->GetGameObject()->IsActiveSelf(); });
}

ItemWidget* ItemsFiller::GetSelected() const {
    return selected.Get();
}

// Where widgets overlap, the earlier one in the strip wins. Hidden ones are passed over.
ItemWidget* ItemsFiller::GetWidgetAt(engine::Vec2 screen) const {
    for (const auto& w : widgets) {
        ItemWidget* widget = w.Get();
        if (!widget || !widget->GetGameObject()->IsActiveInHierarchy()) continue;
        auto* rt = widget->GetComponent<engine::ui::RectTransform>();
        auto* canvas = widget->GetGameObject()->GetComponentInParent<engine::ui::Canvas>();
        engine::Camera* camera = canvas ? canvas->GetEventCamera() : nullptr;
        if (rt && engine::ui::RectTransformUtility::RectangleContainsScreenPoint(rt, screen, camera))
            return widget;
    }
    return nullptr;
}

void ItemsFiller::CancelScrollRectDrag(engine::Vec2 start, engine::Vec2 current) {
    engine::ui::ScrollRect* s = scrollRect.Get();
    if (!s) return;
    // With dragKeepSelection the current selection is dragged wherever the finger is. Otherwise
    // the widget under the finger counts, then the one where the drag began.
    ItemWidget* widget = dragKeepSelection && selected.Get() ? selected.Get() : GetWidgetAt(current);
    if (!widget) widget = GetWidgetAt(start);
    // Without a usable button under the drag, the gesture stays an ordinary scroll.
    if (!widget || !widget->button.Get() || !widget->button->IsInteractable()) return;
    if (widget != selected.Get()) Select(widget, true, true);
    s->SetEnabled(false);
    OnCancelledScroll.Invoke();
}

ENGINE_TYPE(ItemsFiller, "ItemsFiller", engine::Component) {
    using F = ItemsFiller;
    t.Field("itemPrefabs", &F::itemPrefabs)
        .Field("itemPrefabs1", &F::itemPrefabs1)
        .Field("itemPrefabs2", &F::itemPrefabs2)
        .Field("itemPrefabs3", &F::itemPrefabs3)
        .Field("dragInterceptor", &F::dragInterceptor)
        .Field("dragKeepSelection", &F::dragKeepSelection)
        .Field("bounceOnSelected", &F::bounceOnSelected)
        .Field("reselect", &F::reselect)
        .Field("autoSelectFirst", &F::autoSelectFirst)
        .Field("itemsScale", &F::itemsScale)
        .Field("itemFillFrameWait", &F::itemFillFrameWait)
        .Field("needGlitter", &F::needGlitter)
        .Field("TwoBody", &F::TwoBody)
        .Field("TwoBody_Left", &F::TwoBody_Left)
        .Field("TwoBody_Right", &F::TwoBody_Right)
        .Field("HideObjects", &F::HideObjects)
        .Field("FingerTip", &F::FingerTip);
}
