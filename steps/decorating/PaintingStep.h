/*
 * Holds the settings of the painting step together with the state its methods share while it runs.
 * InitWith fills the lists of surfaces and materials, and RemoveMask, Complete and Reset walk
 * those lists again later. Measuring, scoring and moving on communicate through a single
 * progression value. The static switches and events belong to the type, so they outlast any one
 * step.
 */
#pragma once
// The step in which the player colours the piece: every eligible renderer becomes a paint surface, the
// strip offers the level's colours, a visual mask flies onto the half not to paint (or the paintable parts
// pulse an outline), and coverage under the part's paint mask drives the progression.

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "game/flow/Step.h"

namespace engine {
class Material;
class MeshFilter;
class PaintableTexture;
class Renderer;
class Texture;
class Texture2D;
namespace ui {
class Text;
}
}  // namespace engine
class BrushItem;
class BrushSelector;
class DragPaint;
class HitPaintBrush;
class ItemWidget;
class ItemsFiller;
class PaintProgression;
class PaintUIGlitterControl;
class ScriptableItem;
class SculptableMesh;

// InitWith has to run before the step is usable. Reset flies the existing mask in again, but
// OnDisable destroys it, so after being disabled the step needs a new InitWith before a mask can
// appear.
class PaintingStep : public Game::Step {
public:
    engine::Ref<ItemsFiller> filler;
    engine::Ref<ItemsFiller> filler_Glitter;
    engine::Ref<PaintUIGlitterControl> paintUIGlitterControl;
    std::vector<engine::Ref<ScriptableItem>> additionalItems;
    engine::Ref<DragPaint> brush;
    engine::Ref<HitPaintBrush> hitPaintBrush;
    bool fillWithLockedBrushes = true;
    engine::Ref<BrushSelector> brushSelector;
    std::string matPaintSlot = "_Paint";
    // Materials without this property are skipped when the mask is swapped or restored, so they
    // keep whatever mask setup they have.
    std::string matPaintMaskSlot = "_Mask";
    int paintableTextureWidth = 512;
    int paintableTextureHeight = 512;
    engine::Color defaultPaintableTextureColor{1.f, 1.f, 1.f, 0.f};
    // Coverage from which the piece counts as fully painted. Keep it above 0: at 0 or below
    // GetProgression reports a finished step from the start.
    float completionRatio = 0.9f;
    // Compared with progression after it has been rounded up. With the defaults, coverage of 0.9
    // already becomes 1 and so passes 0.98. A value of 1 or more disables moving on automatically.
    float autoNextRatio = 0.98f;
    // Seconds between two measurements while the pointer is held. A lower value gives a smoother
    // bar at the cost of more full recounts.
    float recomputeProgressWait = 0.5f;
    // Picks the object that receives the normal surface; the first paint surface with this tag is
    // used.
    std::string normalPaintableTag = "Untagged";
    int normalGroupIndex = 10;
    int normalWidth = 1024, normalHeight = 1024;
    engine::Color seeNormalMapVertexColor{1.f, 1.f, 1.f, 1.f};
    std::string normalSlot = "_BumpMap";
    engine::Ref<engine::Material> visualMaskBlitMaterial;
    // Slot of the blit material that receives the old paint mask while the paint is baked through
    // it.
    std::string visualMaskBlitSlot = "_MultTex";
    float freePaintLoadingTime = 1.f;
    engine::Ref<engine::Texture2D> freePaintMask;
    std::string showOutlineMatProperty = "_OutlineFactor";
    float showOutlineValue = -0.54f;
    // Length of the whole pulse, not of one flash; it is divided into five legs.
    float showOutlineDuration = 0.5f;
    float hideOutlineDuration = 0.1f;
    // Seconds without touching the screen, counted from the last release, before the step may move
    // on by itself.
    float finishedTimeAutoNextDelay = 2.f;
    // Applied in mask mode alone; the outline mode measures without waiting.
    float precacheProgressionDelay = 1.f;
    engine::Ref<engine::GameObject> removeMask;
    engine::Ref<engine::ui::Text> removeMaskText;
    std::string noMaskRemoveMaskText = "freepainting";
    engine::Ref<engine::Texture2D> m_paintGlitter;

    // Visual mask.
    engine::Vec3 visualMaskOffset{0, 0, 0};
    float visualMaskCutPlaneOffset = 0.1f;
    // Lifts the mask off the surface along its normals, so it never fights the head for depth.
    float visualMaskInflate = 0.006f;
    engine::Ref<engine::Material> visualMask, visualMaskReverse, visualMaskShadow;
    std::string visualMaskPaintSlot = "_MainTex";
    std::string visualMaskColorSlot = "_Color";
    std::string visualMaskCutoffSlot = "_Cutoff";
    std::string visualMaskShadowSlot = "_MainTex";
    float visualMaskOverrideShadowDistance = 4.f;
    engine::Vec3 visualMaskPivotOffset{0, 0.25f, 0};
    float visualMaskComingDelay = 0.25f;
    engine::Vec3 visualMaskComingOffset{15, 0, 0};
    float visualMaskComingDuration = 0.5f;
    engine::Ease visualMaskComingEase = engine::Ease::InQuad;
    float visualMaskComingRotationDelay = 0.f;
    float visualMaskComingRotationDuration = 0.3f;
    engine::Ease visualMaskComingRotationEase = engine::Ease::OutQuad;
    engine::Vec3 visualMaskComingRotationOffset{-100, 0, 0};
    float visualMaskLeavingDelay = 0.f;
    engine::Vec3 visualMaskLeavingOffset{15, 0, 0};
    float visualMaskLeavingDuration = 0.5f;
    engine::Ease visualMaskLeavingEase = engine::Ease::InQuad;
    float visualMaskLeavingMoveDelay = 0.f;
    float visualMaskLeavingRotationDuration = 0.3f;
    engine::Ease visualMaskLeavingRotationEase = engine::Ease::OutQuad;
    engine::Vec3 visualMaskLeavingRotationOffset{-100, 0, 0};
    float visualMaskLeavingAdditionalDuration = 0.25f;

    // Should not change between InitWith and OnDisable. The mask is created and destroyed only
    // while this is true, so switching it off in between would leave the mask object and any
    // changed shadow distance behind.
    static inline bool UseVisualMask = true;
    static inline bool AddAdditionalItems = false;
    // The first level that offers free painting; the comparison includes this level.
    static inline int MinLevelToRemoveMask = 5;
    // Carries true after the mask has arrived and false after it has left. Listeners are shared by
    // all instances, as with the two events below.
    static inline engine::Event<bool> OnVisualMask;
    static inline engine::Event<> OnEnabled;
    static inline engine::Event<> OnFreePainting;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    std::string GetLocation() override;
    float GetProgression() override;
    int GetScore() override;
    void DisableUI() override;
    void Complete() override;
    // Returns the flag from the latest UpdateProgress, so the answer is as old as the last Update.
    bool GoesAutomaticallyToNextStep() override { return canAutoNext; }
    bool CanGoToNextStepNow() override;
    void Reset() override;

    void RemoveMask();
    void OnSelected(bool userSelection, bool fromDrag, ItemWidget* widget);
    void MaskFinishedAnimation(bool showing);

    std::vector<engine::Material*> MakePaintable(const std::vector<std::string>& tagList,
                                                 engine::Texture* paintMask, engine::Texture* glitter);
    static std::vector<engine::Material*> MakePaintable(engine::Renderer* renderer,
                                                        engine::Texture* paintMask,
                                                        engine::Texture* paintGlitter,
                                                        const std::string& paintSlot,
                                                        const std::string& paintMaskSlot, int textureWidth,
                                                        int textureHeight, const engine::Color& defaultColor);
    static void SetupMeshForNormalPainting(engine::GameObject* go, const engine::Color& color);
    static int SortNotFoundAtTheEnd(int value);
    int GetBrushUnlockType(const std::string& brushName) const;
    bool isNewBrushUnlock(const std::string& brushName) const;

    engine::Renderer* CreateVisualMask(Game::Level::PartInfo* part, SculptableMesh* mesh);
    void AnimateVisualMask(bool coming);

    // State the scenario tests and the show read.
    float GetRawProgression() const { return progression; }
    // Null before a mask is created and again after OnDisable in mask mode, so callers have to
    // check it.
    engine::GameObject* GetVisualMask() const { return visualMaskGo.Get(); }
    engine::GameObject* GetGlitterRoot() const { return glitterRoot.Get(); }
    const std::vector<engine::Ref<PaintProgression>>& GetPaintProgressions() const {
        return paintProgressions;
    }
    PaintProgression* GetPaintProgression() const { return paintProgression.Get(); }
    const std::vector<engine::Material*>& GetPaintableMaterials() const { return paintableMaterials; }
    bool IsNormalSurfaceReady() const { return meshSetupForNormalPainting; }
    // Coverage over every measured part together.
    float MeasureCoverage();
    // One error per listed item that is locked with nothing to open it: content the player cannot use.
    static void ReportUnopenable(const std::vector<ScriptableItem*>& shown);

private:
    engine::Coroutine FinishInitCR();
    void UpdateProgress();
    void MakeGlitterRoot();
    void FillStrips();
    std::vector<ScriptableItem*> BuildBrushList(std::vector<ScriptableItem*>& glitterList);
    void ShowOutline();
    void SetRemoveMaskVisible(bool visible);
    void SetupNormalSurface();
    void RestorePaintMask();
    void BlitThroughMask(engine::Material* material);
    engine::Texture* PartMask() const;

    // While this is empty, coverage is not measured and progression stays at 0.
    std::vector<engine::Ref<PaintProgression>> paintProgressions;
    engine::Ref<PaintProgression> paintProgression;
    // Raw coverage from 0 to 1, set to exactly 1 once completionRatio is reached. Use
    // GetProgression for display, since that one is rescaled.
    float progression = 0.f;
    // Time of the last measurement, or of the last frame in which the pointer was not held.
    float lastProgressRecomputeTime = 0.f;
    // Time of the last release made with enough coverage to move on; the auto-next delay counts
    // from here.
    float finishedTime = 0.f;
    bool canAutoNext = false;
    // The step's own setting. UpdateProgress passes it to the selector combined with "not finished
    // yet", so the selector's copy can be false while this is true.
    bool showMaskOnSelection = false;
    // True once at least one material has started to pulse; it tells Complete whether there is an
    // outline to fade.
    bool shownOutline = false;
    bool measuredOnce = false;
    std::vector<engine::Ref<engine::PaintableTexture>> paintables;
    // Plain pointers without ownership, so the materials must live as long as they are listed
    // here.
    std::vector<engine::Material*> paintableMaterials;
    std::vector<std::shared_ptr<engine::Material>> ownedMaterials;
    float defaultBrushLoadingTime = 1.f;
    engine::Ref<engine::GameObject> glitterRoot;
    // Not cleared by Reset, because the normal surface stays on the object and is wiped there
    // instead.
    bool meshSetupForNormalPainting = false;
    std::shared_ptr<engine::Material> visualMaskBlitMaterialInstance;
    engine::Ref<engine::GameObject> visualMaskGo;
    std::shared_ptr<engine::Material> visualMaskInstance, visualMaskReverseInstance, visualMaskShadowInstance;
    engine::Vec3 visualMaskDefaultPosition{0, 0, 0};
    engine::Quat visualMaskDefaultRotation{1, 0, 0, 0};
    // Valid only while shadowDistanceOverridden is true; before that it is a placeholder 0.
    float visualMaskDefaultShadowDistance = 0.f;
    bool shadowDistanceOverridden = false;
    // Each fly-in or leave gets a number; a sequence that is no longer the latest changes nothing.
    int maskAnimation = 0;
    // Filled in Awake, one entry for each strip that exists.
    std::vector<engine::EventToken> stripTokens;
};
