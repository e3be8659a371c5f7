#pragma once
// The varnish: the player shakes the spray can to load it, then sprays the piece while turning it; the
// piece's materials gain gloss as the step goes on. The player moves on with Next.

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "game/flow/Step.h"

class Draggable;
class LookAtY;

namespace engine {
class Material;
class MeshRenderer;
class Renderer;
}  // namespace engine

class PolishStep : public Game::Step {
public:
    engine::Ref<Draggable> draggable;
    engine::Ref<LookAtY> lookAtY;
    engine::Ref<engine::GameObject> paintLoadingTutorial;
    float enableDelay = 0.75f;
    float progressionSpeed = 0.2f;
    float paintLoadingSpeed = 0.01f;
    int lastPlanesToRemoveOnPaintLoaded = 2;
    std::string secondaryMatCapFactor = "_MatCap2Factor";
    std::string standardShaderGlossiness = "_Glossiness";
    float secondaryMatCapProgressionRatio = 0.5f;
    float glossinessProgressionRatio = 1.f;
    engine::Ref<engine::MeshRenderer> m_spryCanBody;

    static inline engine::Event<> OnLoadingPaint;
    static inline engine::Event<> OnPaintLoaded;
    static inline engine::Event<bool> OnSpraying;

    void Awake() override;
    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    void Update() override;
    float GetProgression() override { return progression; }
    int GetScore() override;
    std::string GetLocation() override;
    bool GoesAutomaticallyToNextStep() override { return false; }
    void Complete() override;
    void Reset() override;

    float GetPaintLoading() const { return paintLoading; }
    bool IsLoaded() const { return paintLoading >= 1.f; }
    // Runs once the start delay is over: the can may be grabbed.
    void EnableInvoke();

private:
    struct ModifiedRenderer {
        engine::Ref<engine::Renderer> rend;
        std::vector<engine::Material*> originalMaterials;
        // Kept so an original the renderer owned is not freed while the copies are on.
        std::vector<std::shared_ptr<engine::Material>> originalOwners;
        std::vector<std::shared_ptr<engine::Material>> materialsCopy;
        std::vector<float> defaultValue;
    };

    engine::Coroutine EnableAfterDelay();
    void LoadingFrame(float dt);
    void SprayingFrame(float dt);
    void PaintLoaded();
    void CopyMaterials();
    void RestoreMaterials();
    void UpdateMaterials();
    void ActivateAllPlanes();

    float progression = 0.f;
    float paintLoading = 0.f;
    engine::Vec3 lastPosition{0.f};
    engine::Vec3 defaultPosition{0.f};
    engine::Ref<engine::GameObject> defaultToEnableWhenDragging;
    std::vector<ModifiedRenderer> modified;
};
