#pragma once
// Canvases own the UI drawn on top of (or, in world space, among) the cameras' pictures.
//   auto* go = engine::GameObject::Create("Canvas");
//   auto* canvas = go->AddComponent<engine::ui::Canvas>();          // screen-space overlay by default
//   auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();    // 1125 x 2436 reference, match width
//   go->AddComponent<engine::ui::GraphicRaycaster>();              // clicks reach its graphics
// A canvas nested under another draws with it unless it overrides sorting.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"
#include "engine/render/Camera.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const;  // nested canvases follow their root
    RenderMode GetOwnRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    Camera* GetWorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* c) { worldCamera_ = c; }
    float GetPlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    int GetSortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    bool GetOverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool o) { overrideSorting_ = o; }
    // Multiplies canvas units into pixels (set by a CanvasScaler on root canvases).
    float GetScaleFactor() const;
    void SetScaleFactor(float s) { scaleFactor_ = s > 0.f ? s : 1.f; }
    float GetReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    bool IsRootCanvas() const;
    Canvas* GetRootCanvas();
    // The canvas whose sorting applies: this one when root or overriding, else the parent's.
    Canvas* GetSortingCanvas();
    int GetEffectiveSortingOrder() { return GetSortingCanvas()->sortingOrder_; }
    // The camera events are taken with: null for overlay canvases (world = screen pixels).
    Camera* GetEventCamera();
    Rect GetPixelRect();

    // Sizes and places a root canvas to its screen or camera (done every frame by the UI system).
    void UpdateRootPlacement();

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Canvas*>& All();
    // Lays every canvas out now (layout groups, fitters, rectangles) instead of at the next frame.
    static void ForceUpdateCanvases();
    // Nearest enabled canvas at or above the object.
    static Canvas* FindFor(const GameObject* go);

private:
    ENGINE_REFLECTED;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.f;
    float referencePixelsPerUnit_ = 100.f;
    bool registered_ = false;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Scales a root canvas with the screen. With ScaleWithScreenSize and MatchWidthOrHeight, the factor is
// 2^lerp(log2(w / refW), log2(h / refH), match).
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.f;
    Vec2 referenceResolution{1125.f, 2436.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;  // 0 = width, 1 = height
    float referencePixelsPerUnit = 100.f;
    float physicalUnitDpi = 96.f;  // ConstantPhysicalSize: the dpi one canvas unit per pixel is meant for

    CanvasScaler() { SetFrameCallbacks(0); }
    float ComputeScaleFactor(const Vec2& screenSize) const;
};

// Fades and gates a subtree: alpha multiplies down the tree; interactable and blocksRaycasts turn off
// widgets and hits below. ignoreParentGroups stops the influence of groups above.
class CanvasGroup : public Component {
public:
    CanvasGroup() { SetFrameCallbacks(0); }
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool GetBlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool GetIgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // What the enabled groups at and above the object say.
    static float AlphaFor(const GameObject* go);
    static bool InteractableFor(const GameObject* go);
    static bool BlocksRaycastsFor(const GameObject* go);

    void OnEnable() override;
    void OnDisable() override;

private:
    ENGINE_REFLECTED;
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
