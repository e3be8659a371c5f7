/*
 * Takes an item picked in the scrolling list, builds its model and puts it on a matching receiver
 * of the piece, either by itself or through a finger drag. OnSelected starts both routes,
 * AutoPlaceSelectionCR or EvaluateSnap carries them on, and both end in SnapSelectionTo, which
 * hands the model over and clears the selection. currentSelection, currentWidget and selectedSnaps
 * describe the one model still on its way, while snapInfos holds the receivers in the order they
 * are offered. Init has to fill snapInfos before a pick can find a target. Clear empties the
 * receivers again, except those that were filled when Init ran.
 */
#include "steps/decorating/ModelSelector.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/KeepExistingMaterial.h"
#include "foundation/core/ObjectUtil.h"
#include "game/behaviours/SetVertexColors.h"
#include "game/input/DragRotate.h"
#include "game/input/Draggable.h"
#include "game/input/PlaneDraggable.h"
#include "game/input/Pointer.h"
#include "game/input/RotateOnDrag.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ItemsFillerTutorial.h"
#include "game/items/LinkWithItem.h"
#include "game/items/ModelItem.h"
#include "game/items/ModelItemWidget.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/RedesignUIDataManager.h"
#include "steps/sculpting/core/SculptableMesh.h"

using engine::Vec3;

namespace {
bool Has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
// Gives null both for a missing widget and for an item that is not a ModelItem, so callers need a
// single check.
ModelItem* ModelOf(ItemWidget* widget) {
    return widget ? dynamic_cast<ModelItem*>(widget->GetItem()) : nullptr;
}
// Climbs from the object itself to the root, so one KeepExistingMaterial on a parent shields the
// renderers below it from AssignSkinMaterial.
bool KeepsItsMaterial(engine::GameObject* go) {
    for (engine::Transform* t = go->GetTransform(); t; t = t->GetParent())
        if (t->GetGameObject()->GetComponent<Game::KeepExistingMaterial>()) return true;
    return false;
}
}  // namespace

// A camera assigned beforehand wins; the main camera is looked up only while the reference is
// empty. The result can still be null, which ForceImmediateDrag and NearestInRange check for.
engine::Camera* ModelSelector::Cam() {
    if (!cam.Get()) cam = engine::Camera::Main();
    return cam.Get();
}

void ModelSelector::Awake() {
    if (ItemsFiller* s = selector.Get()) {
        s->OnSelected.Add(this, &ModelSelector::OnSelected);
        s->OnCancelledScroll.Add(this, &ModelSelector::ForceImmediateDrag);
    }
    // The event belongs to the ModelItemWidget class and not to one widget, so it outlives this
    // component and OnDestroy has to unsubscribe.
    ModelItemWidget::OnPreThumbnailLoaded.Add(this, &ModelSelector::OnPreThumbnailLoaded);
    temporaryTransform = engine::GameObject::Create("Temporary", GetTransform())->GetTransform();
    Init(nullptr);
}

void ModelSelector::OnDestroy() {
    ModelItemWidget::OnPreThumbnailLoaded.RemoveAll(this);
}

// Cancelling both also drops an automatic placement that is still waiting: neither its snap nor
// its OnAutoPlaced call follows. rotateOnDrag is a separate component, so the settings changed on
// it are written back here.
void ModelSelector::OnDisable() {
    CancelInvoke();
    StopAllCoroutines();
    if (RotateOnDrag* r = rotateOnDrag.Get()) {
        r->canRotateEmpty = defaultCanRotateEmpty;
        r->reverseRelativeDrag = defaultReverseRelativeDrag;
        r->reverse = defaultReverse;
    }
}

void ModelSelector::Init(std::shared_ptr<engine::Material> skin) {
    UIABTestInit();
    skinMaterial = std::move(skin);
    // Awake already runs Init once without a skin, so a further call must start from empty lists
    // or each receiver would be listed twice.
    snapInfos.clear();
    snapsTakenOnInit.clear();
    if (engine::Transform* root = snapsRoot.Get())
        for (SnapReceiver* r : root->GetGameObject()->GetComponentsInChildren<SnapReceiver>(true)) {
            snapInfos.push_back({engine::Ref<SnapReceiver>(r), invalidDate});
            // Receivers filled from the start are remembered because Clear must not release them.
            if (r->isTaken()) snapsTakenOnInit.emplace_back(r);
        }
    SortSnapInfosByPosition();
    if (RotateOnDrag* r = rotateOnDrag.Get()) {
        // Read before the two writes below, since OnDisable puts these values back.
        defaultCanRotateEmpty = r->canRotateEmpty;
        defaultReverseRelativeDrag = r->reverseRelativeDrag;
        defaultReverse = r->reverse;
        r->reverse = PlaceOnSelect;
        r->canRotateEmpty = canRotateWithoutSelection;
    }
}

// The first interface variant that reports true decides the layout; with none, the last branch
// shows BottomHider and background 0. The number given to layout is an index into SelectorBGList,
// so the order of that list has to agree with the 0 to 3 used here.
void ModelSelector::UIABTestInit() {
    auto layout = [&](bool bottom, bool mask, int bg) {
        if (engine::ui::Image* b = BottomHider.Get()) b->GetGameObject()->SetActive(bottom);
        if (engine::ui::RectMask2D* m = Mask2D.Get()) m->SetEnabled(mask);
        ShowSelectorBG(bg);
    };
    auto spacing = [&](float s) {
        if (ItemsFiller* f = itemFiller.Get())
            if (auto* g = f->GetComponent<engine::ui::HorizontalLayoutGroup>()) g->spacing = s;
    };
    engine::ui::RectTransform* area = scrollRect.Get();
    if (RedesignUIDataManager::IsTieDyeUI()) {
        layout(false, true, 1);
        if (area) area->SetAnchoredPosition(engine::Vec2(0.f, 296.5f));
    } else if (RedesignUIDataManager::IsDIYJoystickUI()) {
        layout(false, false, 2);
        spacing(50.f);
    } else if (RedesignUIDataManager::IsAcrylicUI()) {
        layout(false, false, 3);
        spacing(50.f);
        if (area) {
            area->SetAnchoredPosition(engine::Vec2(0.f, 326.5f));
            area->SetSizeDelta(engine::Vec2(area->GetSizeDelta().x, 380.f));
        }
    } else {
        layout(true, false, 0);
    }
}

// Switching everything off first leaves at most one background on. An index outside the list, such
// as 3 with three entries, leaves none visible.
void ModelSelector::ShowSelectorBG(int index) {
    for (auto& bg : SelectorBGList)
        if (bg.Get()) bg->GetGameObject()->SetActive(false);
    if (index >= 0 && index < static_cast<int>(SelectorBGList.size()))
        if (engine::ui::Image* bg = SelectorBGList[static_cast<size_t>(index)].Get())
            bg->GetGameObject()->SetActive(true);
}

// Largest world x first, so receivers at -1, 0 and 2 are offered as 2, 0, -1. This is the order
// until the first snap sorts by placement, and automatic placement takes the first candidate. An
// empty reference counts as x = 0.
void ModelSelector::SortSnapInfosByPosition() {
    std::stable_sort(snapInfos.begin(), snapInfos.end(), [](const SnapInfo& a, const SnapInfo& b) {
        const float xa = a.snapReceiver.Get() ? a.snapReceiver->GetTransform()->GetPosition().x : 0.f;
        const float xb = b.snapReceiver.Get() ? b.snapReceiver->GetTransform()->GetPosition().x : 0.f;
        return xa > xb;
    });
}

// Lowest stamp first: 30, 10, 20 becomes 10, 20, 30. The stable sort keeps receivers with equal
// stamps, such as those still at invalidDate, in the order they had before.
void ModelSelector::SortSnapInfosByPlacement() {
    std::stable_sort(snapInfos.begin(), snapInfos.end(),
                     [](const SnapInfo& a, const SnapInfo& b) { return a.lastPlacement < b.lastPlacement; });
}

// The pointer leads into the snapInfos vector, so it must not be kept across a sort or another
// Init.
ModelSelector::SnapInfo* ModelSelector::InfoOf(SnapReceiver* receiver) {
    for (SnapInfo& i : snapInfos)
        if (i.snapReceiver.Get() == receiver) return &i;
    return nullptr;
}

std::vector<SnapReceiver*> ModelSelector::GetSelectedSnaps() const {
    std::vector<SnapReceiver*> out;
    for (const auto& r : selectedSnaps)
        if (r.Get()) out.push_back(r.Get());
    return out;
}

// The selection bounce is a tween on the same transform, so it counts as placing too, not only the
// automatic flight.
bool ModelSelector::isPlacing() const {
    engine::GameObject* s = currentSelection.Get();
    return s && engine::Tweens::IsTweening(s->GetTransform());
}

// Receivers that accept the model as things stand all become candidates, and nothing is removed.
// Only if there are none does the second pass ask with true, which lets an occupied receiver
// accept, and it clears just the first one that does. After a snap snapInfos is sorted by
// placement, so that is the one filled longest ago.
void ModelSelector::FindCandidates(engine::GameObject* model) {
    selectedSnaps.clear();
    for (SnapInfo& i : snapInfos)
        if (SnapReceiver* r = i.snapReceiver.Get(); r && r->canAccept(model, false))
            selectedSnaps.emplace_back(r);
    if (!selectedSnaps.empty()) return;
    for (SnapInfo& i : snapInfos) {
        SnapReceiver* r = i.snapReceiver.Get();
        if (!r || !r->canAccept(model, true)) continue;
        if (engine::GameObject* placed = r->GetTakenBy()) {
            // The item goes back to the list before the model is destroyed, since the link to the
            // item sits on that model.
            if (auto* link = placed->GetComponent<LinkWithItem>(); link && link->item)
                if (ItemsFiller* s = selector.Get()) s->EnableWidget(link->item);
            engine::Destroy(placed);
        }
        // Freed now: the destroyed model would otherwise hold the receiver until the frame ends.
        r->Release();
        selectedSnaps.emplace_back(r);
        return;
    }
}

// Without a widget this cancels: the unplaced model is destroyed and rotateOnDrag returns to its
// idle settings. Otherwise candidates must be found early, because the scale, the parking point of
// a drag and the automatic flight are all taken from selectedSnaps.
void ModelSelector::OnSelected(bool userAction, bool fromDrag, ItemWidget* widget) {
    RotateOnDrag* rod = rotateOnDrag.Get();
    if (!widget) {
        if (rod) {
            rod->canRotateEmpty = canRotateWithoutSelection;
            rod->reverseRelativeDrag = defaultReverseRelativeDrag;
        }
        if (engine::GameObject* s = currentSelection.Get()) engine::Destroy(s);
        currentSelection = nullptr;
        selectedSnaps.clear();
        currentWidget = nullptr;
        return;
    }
    ModelItem* item = ModelOf(widget);
    if (!item) return;
    engine::Transform* spawn = PlaceOnSelect ? spawnPositionAutoPlace.Get() : spawnPositionManualDrag.Get();
    engine::GameObject* model = item->Instantiate(spawn ? spawn->GetPosition() : Vec3(0.f));
    if (!model) return;
    // A quick second pick can arrive while the earlier model is still flying. That model is
    // snapped now, before FindCandidates overwrites selectedSnaps, so it ends up placed instead of
    // being destroyed as the previous selection below.
    if (PlaceOnSelect && currentSelection.Get() && !selectedSnaps.empty() && selectedSnaps.front().Get())
        SnapSelectionTo(selectedSnaps.front().Get());
    if (rod) {
        rod->SetEnabled(item->useRotateOnDrag);
        rod->reverseRelativeDrag = PlaceOnSelect;
    }
    if (Has(skinMaterialTags, model->GetTag())) AssignSkinMaterial(model);
    FindCandidates(model);
    if (selectedSnaps.empty()) {
        engine::Log::Error("Couldn't find snap target for: " + model->GetName() + " tag: " + model->GetTag());
        // Nothing would ever place or clear it.
        engine::Destroy(model);
        return;
    }
    if (!Has(keepMoldable, model->GetTag())) Mold(model);
    // FindCandidates may have just emptied a receiver, and the item taken off it must no longer
    // shift the others.
    EvaluateAllSnapOffsets();
    if (rod) {
        rod->canRotateEmpty = true;
        if (fromDrag) rod->ValidateDrag();
    }
    // Saved before StartDragPlacement can move the model to draggingLayer; SnapSelectionTo
    // restores it.
    currentSelectionDefaultLayer = model->GetLayer();
    model->AddComponent<LinkWithItem>()->item = item;
    engine::Transform* mt = model->GetTransform();
    // The first candidate's factor is applied right away, so a model at scale 2 with a scaleOffset
    // of 0.5 is shown at 1 while it travels. The candidates' own scaling is then switched off, as
    // the factor is already in the model.
    mt->SetLocalScale(mt->GetLocalScale() * selectedSnaps.front()->scaleOffset);
    for (auto& r : selectedSnaps)
        if (r.Get()) r->applyScaleOffset = false;
    // Both stay off until OnEndBlending turns them on again, once the model has settled on its
    // receiver.
    EnableDraggables(model, false);
    ShowSprites(model, false);
    if (engine::GameObject* t = applyRandomRotationTutorial.Get()) t->SetActive(false);
    ApplyRotation(model, item->canRotate, item->minRotation, item->maxRotation);

    // If the earlier pick's timer were left running, it would report the new model through
    // OnAutoPlaced, because the callback reads currentSelection when it fires.
    CancelInvoke();
    StopAllCoroutines();
    engine::Ref<engine::GameObject> previous = currentSelection;
    currentSelection = model;
    // An earlier item that was never placed may have had its widget hidden by
    // AutoPlaceSelectionCR, so it is shown in the list again.
    if (ItemWidget* w = currentWidget.Get(); w && w != widget) w->GetGameObject()->SetActive(true);
    currentWidget = widget;
    if (PlaceOnSelect || item->PlaceOnSelect) {
        if (ItemsFillerTutorial* t = itemsFillerTutorial.Get()) t->toEnableAfterTutorial = nullptr;
        StartCoroutine(AutoPlaceSelectionCR());
    } else {
        StartDragPlacement(model, item->snapRadiusMultiplier);
    }
    if (engine::GameObject* p = previous.Get(); p && p != model) engine::Destroy(p);
    if (spawn) mt->SetParent(spawn->GetParent(), true);
    if (userAction && bounceOnSelection && !fromDrag) Bounce(model);
}

// A model already sitting on a receiver that would accept this one lends its rotation, so matching
// items line up. Otherwise each axis is drawn from its own range: a minimum of (0, -30, 0) and a
// maximum of (0, 30, 0) turn the model about y only. The rotation tutorial appears only for a
// drawn rotation that is not zero.
void ModelSelector::ApplyRotation(engine::GameObject* model, bool canRotate, const Vec3& minRotation,
                                  const Vec3& maxRotation) {
    if (!canRotate || !applyRandomRotationToItems) return;
    for (SnapInfo& i : snapInfos) {
        SnapReceiver* r = i.snapReceiver.Get();
        if (r && r->isTaken() && r->canAccept(model, true)) {
            model->GetTransform()->SetLocalRotation(r->GetTakenBy()->GetTransform()->GetLocalRotation());
            return;
        }
    }
    const Vec3 e(engine::Random::Range(minRotation.x, maxRotation.x),
                 engine::Random::Range(minRotation.y, maxRotation.y),
                 engine::Random::Range(minRotation.z, maxRotation.z));
    model->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(e));
    if (engine::GameObject* t = applyRandomRotationTutorial.Get(); t && e != Vec3(0.f)) t->SetActive(true);
}

void ModelSelector::StartDragPlacement(engine::GameObject* model, float radiusMultiplier) {
    if (!draggingLayer.empty()) {
        const int layer = engine::LayerMask::NameToLayer(draggingLayer);
        // A layer name that is not known gives a negative number, and the model then keeps its own
        // layer.
        if (layer >= 0) SetLayerRecursive(model, layer);
    }
    auto* drag = model->AddComponent<PlaneDraggable>();
    drag->cam = Cam();
    drag->startPosition = model->GetTransform()->GetPosition();
    drag->teleportUnderFinger = true;
    drag->teleportOffset = teleportOffset;
    drag->OnEvaluateSnap = [this, radiusMultiplier](Vec3 p) { return EvaluateSnap(p, radiusMultiplier); };
    if (engine::Transform* tmp = temporaryTransform.Get()) {
        // The drag's end position is the middle of the candidates: receivers at x = 1 and x = 3
        // give 2. With none alive the model's own position is used, which also avoids dividing by
        // zero.
        Vec3 mean(0.f);
        int n = 0;
        for (auto& r : selectedSnaps)
            if (r.Get()) {
                mean += r->GetTransform()->GetPosition();
                ++n;
            }
        // Parented under snapsRoot, the end point turns with the piece when the player rotates it
        // during the drag.
        if (snapsRoot.Get()) tmp->SetParent(snapsRoot.Get(), true);
        tmp->SetPosition(n ? mean / static_cast<float>(n) : model->GetTransform()->GetPosition());
        drag->endPosition = tmp;
    }
    drag->Init();
}

// Runs when a scroll of the list is cancelled, to turn that same touch into a drag. The model
// jumps sideways under the finger on a plane that faces the camera; with the model at (0, 1, 5)
// and a hit at (0.4, 2, 5) it moves to (0.4, 1, 5). Without a PlaneDraggable, as in automatic
// placement, or with a drag already running, nothing happens.
void ModelSelector::ForceImmediateDrag() {
    engine::GameObject* s = currentSelection.Get();
    auto* drag = s ? s->GetComponent<PlaneDraggable>() : nullptr;
    if (!drag || drag->isDragging()) return;
    if (engine::Camera* c = Cam()) {
        const engine::Ray ray = c->ScreenPointToRay(Vec3(Pointer::Position(), 0.f));
        const engine::Plane plane(c->GetTransform()->Forward(), s->GetTransform()->GetPosition());
        float enter = 0.f;
        if (plane.Raycast(ray, enter) && enter > 0.f) {
            Vec3 p = s->GetTransform()->GetPosition();
            p.x = ray.GetPoint(enter).x;
            s->GetTransform()->SetPosition(p);
        }
    }
    drag->StartDrag();
}

// Distances are measured on screen as a fraction of its width, so snapRadius means the same at any
// resolution. On a screen 1000 wide, 80 pixels are 0.08: a radius of 0.1 accepts that at scale 1
// but rejects it at scale 0.5. Depth is ignored, and on a tie the earlier candidate stays.
SnapReceiver* ModelSelector::NearestInRange(engine::Camera* cam, const Vec3& position,
                                            const std::vector<engine::Ref<SnapReceiver>>& candidates,
                                            float radiusScale, float screenWidth) {
    if (!cam) return nullptr;
    const float width = std::max(1.f, screenWidth);
    const Vec3 at = cam->WorldToScreenPoint(position);
    SnapReceiver* best = nullptr;
    float bestDistance = 0.f;
    for (auto& ref : candidates) {
        SnapReceiver* r = ref.Get();
        if (!r) continue;
        const Vec3 s = cam->WorldToScreenPoint(r->GetTransform()->GetPosition());
        const float d = std::hypot(s.x - at.x, s.y - at.y) / width;
        if (d > r->snapRadius * radiusScale) continue;
        if (!best || d < bestDistance) {
            best = r;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<Vec3> ModelSelector::EvaluateSnap(const Vec3& position, float radiusMultiplier) {
    SnapReceiver* best = NearestInRange(Cam(), position, selectedSnaps,
                                        snapsRadiusMultiplier * radiusMultiplier, Pointer::Width());
    if (!best) return std::nullopt;
    // Read before SnapSelectionTo, which empties selectedSnaps and disables the very drag that is
    // waiting for this answer.
    const Vec3 target = best->GetTransform()->GetPosition();
    SnapSelectionTo(best);
    return target;
}

void ModelSelector::SnapSelectionTo(SnapReceiver* receiver) {
    if (RotateOnDrag* rod = rotateOnDrag.Get()) {
        rod->canRotateEmpty = canRotateWithoutSelection;
        rod->reverseRelativeDrag = defaultReverseRelativeDrag;
        rod->InvalidateDrag();
    }
    engine::GameObject* model = currentSelection.Get();
    if (!model || !receiver) return;
    auto* link = model->GetComponent<LinkWithItem>();
    auto* item = link ? dynamic_cast<ModelItem*>(link->item) : nullptr;
    // A rotatable item stays turnable after placement, through its pivot child if it has one. The
    // receiver is given the model's present rotation before Snap, so the turn chosen in
    // ApplyRotation is known to it.
    if (item && item->canRotate) {
        engine::Transform* pivot = model->GetTransform()->Find(pivotName);
        engine::GameObject* target = pivot ? pivot->GetGameObject() : model;
        if (!target->GetComponent<DragRotate>()) target->AddComponent<DragRotate>();
        receiver->rotationOffset = engine::Quaternion::EulerAngles(model->GetTransform()->GetLocalRotation());
    }
    // A bounce or flight still running would go on writing to the transform while the receiver
    // blends it, so it is brought to its end first.
    engine::Tweens::Complete(model->GetTransform());
    if (auto* drag = model->GetComponent<PlaneDraggable>()) {
        // Disabled first: the drag may be inside its own snap evaluation right now.
        drag->SetEnabled(false);
        engine::Destroy(drag);
    }
    if (receiver->isTaken() && receiver->GetTakenBy() != model) receiver->Release();
    receiver->Snap(model, true);
    SetLayerRecursive(model, currentSelectionDefaultLayer);
    // Removing before adding keeps a single subscription when a receiver is snapped to again
    // before its last blend has ended.
    receiver->OnEndBlending.RemoveAll(this);
    receiver->OnEndBlending.Add(this, &ModelSelector::OnEndBlending);
    if (SnapInfo* info = InfoOf(receiver)) {
        // Stamps must rise strictly for the placement order to hold. If the last stamp is 500 and
        // the clock still reads 500, or has been set back to 480, this one becomes 501.
        placementClock = std::max(placementClock + 1, engine::Time::UtcNowTicks());
        info->lastPlacement = placementClock;
    }
    // From here info may point at another receiver's entry, because sorting moves the elements.
    SortSnapInfosByPlacement();
    placedObjects.emplace_back(model);
    // Cleared before the events, so listeners find no selection in progress and get the model as
    // their argument. currentWidget has to last a little longer, as HideSelectedWidget reads it.
    currentSelection = nullptr;
    OnSnapped.Invoke(model);
    OnGlobalSnapped.Invoke(model);
    HideSelectedWidget();
    currentWidget = nullptr;
    selectedSnaps.clear();
    EvaluateAllSnapOffsets();
}

void ModelSelector::HideSelectedWidget() {
    if (ItemWidget* w = currentWidget.Get()) w->GetGameObject()->SetActive(false);
}

// Serves one blend only and unsubscribes first. If the receiver was emptied in the meantime there
// is nothing to switch on. Draggables are initialised while still disabled, so they start from the
// settled pose.
void ModelSelector::OnEndBlending(SnapReceiver* receiver) {
    receiver->OnEndBlending.RemoveAll(this);
    engine::GameObject* model = receiver->GetTakenBy();
    if (!model) return;
    for (Draggable* d : receiver->GetGameObject()->GetComponentsInChildren<Draggable>(true))
        d->Init();
    ShowSprites(receiver->GetGameObject(), true);
    EnableDraggables(receiver->GetGameObject(), true);
}

// A placed item can shift what sits on the other receivers, for example a hat raised by thick
// hair. Offsets are summed again from zero on each call, so repeated calls do not pile up: two
// items adding 0.1 and 0.2 in y always give 0.3. An item never shifts its own receiver.
void ModelSelector::EvaluateAllSnapOffsets() {
    std::vector<Vec3> before;
    before.reserve(snapInfos.size());
    for (SnapInfo& i : snapInfos) {
        SnapReceiver* r = i.snapReceiver.Get();
        // Empty references get an entry too, which keeps before[k] in step with snapInfos[k] in
        // the last loop.
        before.push_back(r ? r->positionOffset : Vec3(0.f));
        if (r) r->positionOffset = Vec3(0.f);
    }
    for (SnapInfo& i : snapInfos) {
        SnapReceiver* r = i.snapReceiver.Get();
        engine::GameObject* placed = r ? r->GetTakenBy() : nullptr;
        auto* link = placed ? placed->GetComponent<LinkWithItem>() : nullptr;
        auto* item = link ? dynamic_cast<ModelItem*>(link->item) : nullptr;
        if (!item) continue;
        for (SnapInfo& other : snapInfos)
            if (SnapReceiver* o = other.snapReceiver.Get(); o && o != r)
                o->positionOffset += item->GetOffsetFor(o->snapTag);
    }
    for (size_t k = 0; k < snapInfos.size(); ++k) {
        SnapReceiver* r = snapInfos[k].snapReceiver.Get();
        if (!r || !r->isTaken()) continue;
        const Vec3 d = r->positionOffset - before[k];
        // The squared length is compared, so 1e-10 stands for a shift of 0.00001; smaller rounding
        // differences start no animation.
        if (glm::dot(d, d) >= 1e-10f) r->AnimateTowardsSnap();
    }
}

void ModelSelector::AssignSkinMaterial(engine::GameObject* model) {
    for (engine::Renderer* r : model->GetComponentsInChildren<engine::Renderer>(true)) {
        if (!dynamic_cast<engine::MeshRenderer*>(r) && !dynamic_cast<engine::SkinnedMeshRenderer*>(r))
            continue;
        if (KeepsItsMaterial(r->GetGameObject())) continue;
        std::vector<engine::Material*> slots = r->GetSharedMaterials();
        bool changed = false;
        // An empty slot or one whose material name contains either filter takes the skin; other
        // slots keep their material. Names are lowered but the filters are not, so the filters
        // must be in lower case to match.
        for (engine::Material*& m : slots) {
            const std::string name = m ? engine::ToLowerAscii(m->GetName()) : std::string();
            if (m && name.find(placeholderMaterialNameFilter) == std::string::npos &&
                name.find(placeholderMaterialNameFilter2) == std::string::npos)
                continue;
            m = skinMaterial.get();
            changed = true;
        }
        if (changed) r->SetSharedMaterials(slots);
    }
}

// Needs both a SculptableMesh and a skinned renderer below the model, else it does nothing. Models
// with a tag in keepMoldable never get here.
void ModelSelector::Mold(engine::GameObject* model) {
    auto* mesh = model->GetComponentInChildren<SculptableMesh>(true);
    auto* skinned = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!mesh || !skinned) return;
    skinned->SetBlendShapeWeight(mesh->blendShapeIndex, 0.f);
    if (!skinned->GetGameObject()->GetComponent<SetVertexColors>())
        skinned->GetGameObject()->AddComponent<SetVertexColors>();
}

void ModelSelector::OnPreThumbnailLoaded(ModelItemWidget* widget) {
    ModelItem* item = widget ? widget->GetModelItem() : nullptr;
    if (!item) return;
    if (!Has(skinMaterialTags, item->tag)) {
        widget->SetColor(engine::Color(1, 1, 1, 1));
        return;
    }
    // With no skin from Init, the renderer under the first child of HeadLocator supplies one. It
    // is copied and kept, so later thumbnails and AssignSkinMaterial use the same material. If
    // that fails too, the widget's colour is left as it was.
    if (!skinMaterial) {
        engine::GameObject* locator = engine::GameObject::Find("HeadLocator");
        engine::Transform* head = locator && locator->GetTransform()->GetChildCount() > 0
                                      ? locator->GetTransform()->GetChild(0)
                                      : nullptr;
        auto* r = head ? head->GetGameObject()->GetComponentInChildren<engine::Renderer>(true) : nullptr;
        if (engine::Material* m = r ? r->GetSharedMaterial() : nullptr)
            skinMaterial = std::make_shared<engine::Material>(*m);
    }
    if (!skinMaterial) {
        engine::Log::Error("无法获取： skinMaterial");
        return;
    }
    widget->SetColor(GetThumbnailSkinColor(skinMaterial->GetName()));
}

engine::Color ModelSelector::GetThumbnailSkinColor(const std::string& materialName) const {
    std::string name = materialName;
    name.erase(0, name.find_first_not_of(" \t\r\n"));
    // For a name of blanks only, the line above has already emptied the string; here npos + 1
    // wraps to 0, and erasing from 0 is still valid.
    name.erase(name.find_last_not_of(" \t\r\n") + 1);
    name = engine::ToLowerAscii(name);
    if (name.empty()) return engine::Color(1, 1, 1, 1);
    // The first filter found anywhere in the name wins, so a narrow one must stand before a broad
    // one: with "dark" listed ahead of "darkest", the second is never reached. No match gives
    // white.
    for (const ThumbnailSkinColor& c : skinColors)
        if (name.find(engine::ToLowerAscii(c.materialNameFilter)) != std::string::npos) return c.color;
    return engine::Color(1, 1, 1, 1);
}

void ModelSelector::Bounce(engine::GameObject* model) {
    engine::DOPunchScale(model->GetTransform(), bouncePunch, bouncePunchDuration, bouncePunchVibrato,
                         bouncePunchElasticity);
}

engine::Coroutine ModelSelector::AutoPlaceSelectionCR() {
    // Held as a Ref because the receiver may be gone after the wait; model is only compared by
    // then, never read.
    engine::Ref<SnapReceiver> target =
        selectedSnaps.empty() ? engine::Ref<SnapReceiver>() : selectedSnaps.front();
    engine::GameObject* model = currentSelection.Get();
    if (!target.Get() || !model) co_return;
    HideSelectedWidget();
    engine::Transform* mt = model->GetTransform();
    engine::Tween move = engine::DOMove(mt, target->GetTargetPosition(), autoPlaceDuration)
                             .SetDelay(autoPlaceDelay)
                             .SetEase(autoPlaceEase);
    engine::DORotate(mt, engine::Quaternion::EulerAngles(target->GetTargetRotation()), autoPlaceDuration)
        .SetDelay(autoPlaceDelay);
    // Counts from the same moment as the flight but independently of it. If it fires after the
    // snap, the selection is already cleared and OnAutoPlaced passes null.
    Invoke("CallAutoPlaceCallbackInvoke", autoPlaceCallbackDelay);
    co_await engine::WaitForSeconds(autoPlaceDelay + autoPlaceDuration);
    if (move.IsActive()) move.Complete();
    // A cancel, a Clear or a newer pick changes currentSelection, and then this flight must not
    // place anything.
    if (target.Get() && currentSelection.Get() == model) SnapSelectionTo(target.Get());
}

void ModelSelector::CallAutoPlaceCallbackInvoke() {
    OnAutoPlaced.Invoke(currentSelection.Get());
}

void ModelSelector::ShowSprites(engine::GameObject* root, bool show) {
    if (!root) return;
    for (engine::SpriteRenderer* s : root->GetComponentsInChildren<engine::SpriteRenderer>(true))
        s->SetEnabled(show);
}

void ModelSelector::EnableDraggables(engine::GameObject* root, bool enable) {
    if (!root) return;
    for (Draggable* d : root->GetComponentsInChildren<Draggable>(true))
        d->SetEnabled(enable);
}

void ModelSelector::SetLayerRecursive(engine::GameObject* go, int layer) {
    if (!go) return;
    go->SetLayer(layer);
    for (engine::Transform* c : go->GetTransform()->Children())
        SetLayerRecursive(c->GetGameObject(), layer);
}

// Divides axis by axis: a world scale of 2 for a and 6 for b gives 3. No axis of a may be zero.
Vec3 ModelSelector::GetRelativeScale(engine::Transform* a, engine::Transform* b) {
    return b->GetLossyScale() / a->GetLossyScale();
}

// A flight that is still waiting needs no extra stop here, since AutoPlaceSelectionCR finds the
// selection gone and ends. Offsets are worked out last, when the released receivers no longer
// count.
void ModelSelector::Clear() {
    if (RotateOnDrag* rod = rotateOnDrag.Get()) {
        rod->canRotateEmpty = canRotateWithoutSelection;
        rod->reverseRelativeDrag = defaultReverseRelativeDrag;
    }
    if (engine::GameObject* s = currentSelection.Get()) engine::Destroy(s);
    currentSelection = nullptr;
    currentWidget = nullptr;
    selectedSnaps.clear();
    // Models that FindCandidates replaced are still listed but already destroyed, hence the check.
    for (auto& p : placedObjects)
        if (p.Get()) engine::Destroy(p.Get());
    for (SnapInfo& i : snapInfos) {
        SnapReceiver* r = i.snapReceiver.Get();
        const bool keep = std::any_of(snapsTakenOnInit.begin(), snapsTakenOnInit.end(),
                                      [&](const auto& t) { return t.Get() == r; });
        if (r && !keep) r->Release();
        i.lastPlacement = invalidDate;
    }
    // Only after the stamps are reset, so the next round offers receivers by position as it did
    // after Init.
    SortSnapInfosByPosition();
    placedObjects.clear();
    if (ItemsFiller* s = selector.Get()) s->Fill();
    if (engine::GameObject* t = applyRandomRotationTutorial.Get()) t->SetActive(false);
    EvaluateAllSnapOffsets();
}

ENGINE_STRUCT(ModelSelector::ThumbnailSkinColor, "ModelSelector.ThumbnailSkinColor") {
    t.Field("materialNameFilter", &ModelSelector::ThumbnailSkinColor::materialNameFilter)
        .Field("color", &ModelSelector::ThumbnailSkinColor::color);
}
// Binds members to text names. PlaceOnSelect, pivotName and the two placeholder filters are not
// bound, so they cannot be set by this route.
ENGINE_TYPE(ModelSelector, "ModelSelector", engine::Component) {
    using M = ModelSelector;
    t.Field("cam", &M::cam)
        .Field("selector", &M::selector)
        .Field("spawnPositionAutoPlace", &M::spawnPositionAutoPlace)
        .Field("spawnPositionManualDrag", &M::spawnPositionManualDrag)
        .Field("snapsRoot", &M::snapsRoot)
        .Field("snapsRadiusMultiplier", &M::snapsRadiusMultiplier)
        .Field("autoPlaceDuration", &M::autoPlaceDuration)
        .Field("autoPlaceDelay", &M::autoPlaceDelay)
        .Field("autoPlaceEase", &M::autoPlaceEase)
        .Field("autoPlaceCallbackDelay", &M::autoPlaceCallbackDelay)
        .Field("canRotateWithoutSelection", &M::canRotateWithoutSelection)
        .Field("applyRandomRotationTutorial", &M::applyRandomRotationTutorial)
        .Field("itemsFillerTutorial", &M::itemsFillerTutorial)
        .Field("teleportOffset", &M::teleportOffset)
        .Field("rotateOnDrag", &M::rotateOnDrag)
        .Field("draggingLayer", &M::draggingLayer)
        .Field("bounceOnSelection", &M::bounceOnSelection)
        .Field("bouncePunch", &M::bouncePunch)
        .Field("bouncePunchDuration", &M::bouncePunchDuration)
        .Field("bouncePunchElasticity", &M::bouncePunchElasticity)
        .Field("bouncePunchVibrato", &M::bouncePunchVibrato)
        .Field("applyRandomRotationToItems", &M::applyRandomRotationToItems)
        .Field("keepMoldable", &M::keepMoldable)
        .Field("skinMaterialTags", &M::skinMaterialTags)
        .Field("skinColors", &M::skinColors)
        .Field("BottomHider", &M::BottomHider)
        .Field("Mask2D", &M::Mask2D)
        .Field("SelectorBGList", &M::SelectorBGList)
        .Field("itemFiller", &M::itemFiller)
        .Field("scrollRect", &M::scrollRect);
    // Has to match the string given to Invoke in AutoPlaceSelectionCR, as the timer finds the
    // method by name.
    t.Method("CallAutoPlaceCallbackInvoke", &M::CallAutoPlaceCallbackInvoke);
}
