#pragma once
// Dresses the piece on its own: the level's accessories show in the strip, then each is taken from it and
// flown onto the first free socket of its tag; the sequencer moves on once all are in place.

#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "game/flow/Step.h"

class ModelItem;
class ModelItemWidget;
class ModelSelector;
class SnapReceiver;

class AutoAccessoriesStep : public Game::Step {
public:
    // Where each model appears before it flies, under the step.
    static constexpr engine::Vec3 kSpawnLocal{0.f, -0.67f, 0.89f};
    // How far a model flies in one frame, and how near counts as arrived.
    static constexpr float kStep = 0.2f;
    static constexpr float kArrived = 0.01f;
    static constexpr float kFillWait = 0.3f;
    static constexpr float kEndWait = 0.5f;

    engine::Ref<ModelSelector> modelSelector;

    std::string GetLocation() override { return "stepEndAccessories"; }
    float GetProgression() override { return 1.f; }
    int GetScore() override { return 0; }
    void Start() override;

    // The first receiver, in order, whose tag is the model's and that holds nothing yet.
    static SnapReceiver* FreeReceiverFor(const engine::GameObject* model,
                                         const std::vector<engine::Ref<SnapReceiver>>& receivers);
    // One frame of a model's flight to its receiver; true once it sits there.
    static bool FlyTowards(engine::Transform* model, const engine::Transform* receiver);

    bool IsDone() const { return done; }
    const std::vector<engine::Ref<engine::GameObject>>& GetModels() const { return models; }

private:
    engine::Coroutine AutoMove();
    void FillStrip();
    void RevealWidgets();
    engine::Coroutine PlaceItem(size_t i);

    std::vector<engine::Ref<ModelItem>> items;
    std::vector<engine::Ref<SnapReceiver>> receivers;
    std::vector<engine::Ref<ModelItemWidget>> widgets;
    std::vector<engine::Ref<engine::GameObject>> models;
    bool started = false;
    bool done = false;
};
