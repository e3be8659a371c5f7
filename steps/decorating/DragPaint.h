#pragma once
// The spray brush: dragged over the screen in front of the camera; holding it on the piece fills a gauge,
// and once full two screen-hit painters spray the colour and the glitter mask where the brush points.
// It can erase instead, carries a glitter emitter, blinks the paint mask and reports whether it paints.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class HitScreenPainter;
class PaintSphere;
class ParticleSystem;
class Material;
class Renderer;
class Transform;
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui
}  // namespace engine
namespace Brae::Entities {
class Billboard;
}
class DragOnScreen;

class DragPaint : public engine::Component {
public:
    engine::Ref<engine::PaintSphere> paint;
    engine::Vec3 paintOffset{0, 0, 0};
    engine::Vec3 subtractivePaintOffset{0, 0, 0};
    engine::Ref<engine::HitScreenPainter> hit;
    engine::Ref<engine::PaintSphere> paintGlitter;
    engine::Ref<engine::HitScreenPainter> paintGlitterHit;
    engine::Vec3 subtractiveBrushDraggingRotation{-30, 0, 0};
    engine::Ref<engine::GameObject> subtractiveVisuals, nonSubtractiveVisuals;
    std::vector<engine::Ref<engine::Renderer>> maskRenderers;
    bool showMaskWhenPainting = true;
    engine::Ref<engine::GameObject> loadingGroup;
    engine::Vec3 loadingGroupSubtractiveLocalPosition{0, 0, 0};
    engine::Ref<engine::ui::Image> loading, loading2;
    float notMovingStartLoading = 0.5f;
    engine::Ref<engine::ui::CanvasGroup> loadingBlender;
    float loadingTime = 1.f;
    float loadingFadeOutLerp = 0.1f;
    bool needsToHitPaintableForLoading = false;
    std::vector<engine::Ref<engine::Renderer>> toColorize;
    engine::Ref<engine::GameObject> glitter;
    engine::Ref<engine::Transform> glitterRoot;
    engine::Ref<engine::ParticleSystem> glitterEmitter;
    float playGlitterDelay = 0.2f;
    std::string brushMatColorName = "_Color";
    bool colorizeGlitterEmitter = false;
    std::string showMaskMatColorName = "_ShowMask";
    float showMaskDuration = 0.5f;
    engine::Color showMaskColor{0.7f, 0.7f, 0.7f, 1.f};
    engine::Color hideMaskColor{1.f, 1.f, 1.f, 0.f};
    engine::Vec3 bouncePunch{0.2f, 0.2f, 0.2f};
    float bouncePunchDuration = 0.2f;
    float bouncePunchElasticity = 0.5f;
    int bouncePunchVibrato = 5;
    float blinkMaskSpeed = 1.f, blinkMaskMinT = 0.2f, blinkMaskMaxT = 0.6f;
    float blinkMaskColorLerp = 0.35f;
    float notPaintingBlinkMaskSpeed = 0.5f, notPaintingBlinkMaskMinT = 0.1f, notPaintingBlinkMaskMaxT = 0.2f;

    engine::Event<bool> OnPainting;
    engine::Event<bool> OnPaintingReal;
    std::function<void(bool)> OnSprayChange;
    // (subtractive, painting, glitter spray), every physics step.
    static inline engine::Event<bool, bool, bool> OnGlobalPaintingReal;
    static inline engine::Event<> OnStartPaint;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void SetColor(const engine::Color& color, bool subtractive, bool showGlitter, bool needSpray);
    void SetBrushRadiusScale(float scale);
    void ShowMask();
    void ResetDefaultPosition(bool blend);
    void ForceValidateDrag();
    void Clear();
    void Bounce();
    void SetupGlitterRoot();
    void PlayGlitterInvoke();

    bool IsSubtractive() const { return subtractive; }
    bool IsPainting() const;
    DragOnScreen* GetDragOnScreen() const { return dragOnScreen.Get(); }

private:
    void OnStartDrag();
    void OnDrag(engine::Vec2 brushScreen);
    void OnEndDrag(engine::Vec2 pointer);
    bool Live() const { return IsActiveAndEnabled(); }
    void SetPainters(bool enabled);
    void ForPainters(const std::function<void(engine::HitScreenPainter&)>& f);
    void ShowGauge(bool show);
    bool PointsAtPiece(engine::Vec3& point) const;
    void Gate(bool hits, const engine::Vec3& point);
    void Report();
    engine::Vec2 CurrentOffset() const;
    // The material that shows a mask renderer's paint, or none when no paintable sits on it or below.
    engine::Material* MaskMaterial(engine::Renderer* r) const;

    engine::Ref<DragOnScreen> dragOnScreen;
    engine::Ref<Brae::Entities::Billboard> billboard;
    engine::Vec3 defaultPosition{0, 0, 0};
    float lastTimeBrushMoved = 0.f;
    float defaultBrushRadius = 0.1f;
    engine::Vec3 defaultDraggingRotation{0, 0, 0};
    engine::Vec3 defaultLoadingGroupLocalPosition{0, 0, 0};
    engine::Quat defaultGlitterEmitterLocalRotation{1, 0, 0, 0};
    bool subtractive = false;
    bool needSpray = false;
};
