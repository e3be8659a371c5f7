/*
 * Dresses the piece without the player: it takes the items of the level's first part, shows them
 * in the selector strip and flies a copy of each onto a receiver with a matching tag. Start
 * launches AutoMove once, and that coroutine fills the strip, waits, reveals the widgets, then
 * awaits PlaceItem for one item after another before moving to the next step. The lists of items,
 * receivers and widgets are shared between these stages, so they must be filled in that order.
 */
#include "steps/decorating/AutoAccessoriesStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/Steps.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ModelItem.h"
#include "game/items/ModelItemWidget.h"
#include "game/stage/SnapReceiver.h"
#include "services/unlocks/LockWidget.h"
#include "steps/decorating/ModelSelector.h"

using engine::Vec3;

void AutoAccessoriesStep::Start() {
    // Runs once: enabling the step again later does not dress the piece a second time.
    if (started) return;
    started = true;
    StartCoroutine(AutoMove());
}

// With two receivers of one tag, the first model takes the first; the second model finds a child
// there and gets the other. Null means no free match.
SnapReceiver* AutoAccessoriesStep::FreeReceiverFor(const engine::GameObject* model,
                                                   const std::vector<engine::Ref<SnapReceiver>>& receivers) {
    if (!model) return nullptr;
    // A receiver counts as taken by what sits under it, so one tag fills its receivers in order.
    for (const auto& ref : receivers)
        if (SnapReceiver* r = ref.Get();
            r && r->snapTag == model->GetTag() && r->GetTransform()->GetChildCount() == 0)
            return r;
    return nullptr;
}

// Moves by a fixed kStep per call, whatever the frame time, and returns true once the model sits
// on the receiver. The distance is tested again after the move, so the last step snaps in the same
// call. The snap sets local values, which works because PlaceItem has already made the model a
// child of the receiver.
bool AutoAccessoriesStep::FlyTowards(engine::Transform* model, const engine::Transform* receiver) {
    const Vec3 target = receiver->GetPosition();
    if (engine::Vector3::Distance(model->GetPosition(), target) > kArrived) {
        model->SetPosition(engine::Vector3::MoveTowards(model->GetPosition(), target, kStep));
        if (engine::Vector3::Distance(model->GetPosition(), target) > kArrived) return false;
    }
    model->SetLocalPosition(Vec3(0.f));
    model->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    return true;
}

void AutoAccessoriesStep::FillStrip() {
    items.clear();
    receivers.clear();
    Game::GameManager* gm = Game::GameManager::inst;
    Game::Level* level = gm ? gm->GetLevel() : nullptr;
    // Empty references are dropped here, so an index into items counts only real ones.
    if (level && !level->parts.empty())
        for (const auto& item : level->parts.front().items)
            if (item.Get()) items.push_back(item);
    Game::Steps* steps = gm ? gm->GetSteps() : nullptr;
    if (engine::GameObject* root = steps ? steps->root.Get() : nullptr)
        for (SnapReceiver* r : root->GetComponentsInChildren<SnapReceiver>(false))
            receivers.emplace_back(r);
    ModelSelector* ms = modelSelector.Get();
    if (ItemsFiller* strip = ms ? ms->selector.Get() : nullptr) {
        strip->items.clear();
        for (const auto& item : items)
            strip->items.push_back(item.Get());
        strip->Fill();
    }
}

void AutoAccessoriesStep::RevealWidgets() {
    widgets.clear();
    ModelSelector* ms = modelSelector.Get();
    ItemsFiller* strip = ms ? ms->selector.Get() : nullptr;
    if (!strip) return;
    // Every item shows unlocked and unfaded: nothing here is for sale.
    for (ModelItemWidget* w : strip->GetGameObject()->GetComponentsInChildren<ModelItemWidget>(false)) {
        widgets.emplace_back(w);
        if (LockWidget* lock = w->GetGameObject()->GetComponentInChildren<LockWidget>(true))
            lock->GetGameObject()->SetActive(false);
        if (auto* group = w->GetComponent<engine::ui::CanvasGroup>()) group->SetAlpha(1.f);
    }
}

// Widget i is taken to show item i, so its place in the strip empties as the copy appears. A
// missing widget is only logged, and the item is still placed.
engine::Coroutine AutoAccessoriesStep::PlaceItem(size_t i) {
    if (i < widgets.size()) {
        if (ModelItemWidget* w = widgets[i].Get()) w->GetGameObject()->SetActive(false);
    } else {
        engine::Log::Error("modelitem.Length:{} i:{}", widgets.size(), i);
    }
    ModelItem* item = items[i].Get();
    engine::GameObject* copy = item ? item->Instantiate(GetTransform()->GetPosition()) : nullptr;
    if (!copy) co_return;
    copy->GetTransform()->SetParent(GetTransform(), false);
    copy->GetTransform()->SetLocalPosition(kSpawnLocal);
    engine::Ref<engine::GameObject> model(copy);
    models.push_back(model);
    co_await engine::NextFrame();
    // The model may be destroyed during the wait for a frame, so it is reached through its
    // reference again. Without a free receiver the copy stays where it was spawned and the
    // sequence goes on.
    SnapReceiver* found = FreeReceiverFor(model.Get(), receivers);
    if (!found || !model.Get()) co_return;
    engine::Ref<SnapReceiver> receiver(found);
    engine::Transform* t = model->GetTransform();
    // Parenting before the flight marks the receiver as taken for FreeReceiverFor.
    t->SetParent(found->GetTransform(), true);
    t->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    t->SetLocalScale(engine::Vector3::Scale(t->GetLocalScale(), found->scaleOffset));
    // Both references are tested each frame, so the flight ends quietly if either object goes
    // away.
    while (model.Get() && receiver.Get() && !FlyTowards(model->GetTransform(), receiver->GetTransform()))
        co_await engine::NextFrame();
}

engine::Coroutine AutoAccessoriesStep::AutoMove() {
    FillStrip();
    // The pause comes before RevealWidgets because that collects whatever widgets the strip holds
    // at that moment.
    co_await engine::WaitForSeconds(kFillWait);
    RevealWidgets();
    co_await engine::WaitForSeconds(kFillWait);
    for (size_t i = 0; i < items.size(); ++i)
        co_await PlaceItem(i);
    co_await engine::WaitForSeconds(kEndWait);
    done = true;
    if (Game::GameManager* gm = Game::GameManager::inst)
        if (Game::Steps* steps = gm->GetSteps()) steps->GoToNextStep();
}

ENGINE_TYPE(AutoAccessoriesStep, "AutoAccessoriesStep", Game::Step) {
    t.Field("modelSelector", &AutoAccessoriesStep::modelSelector);
}
