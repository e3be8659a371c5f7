#pragma once
// Turns the piece a little while the player drags, around the rotation it had when the step began.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "game/input/DragOnScreen.h"
#include "game/input/IceSpongeDrag.h"
#include "game/input/LipFillerDrag.h"
#include "game/input/Pointer.h"
#include "game/input/SphericalDrag.h"

class RotateOnDrag : public engine::Component {
public:
    struct Settings {
        engine::Vec2 rotationAmount{-100, -100};
        engine::Vec2 rotationOffset{0, 0};
        float rotationSlerp = 0.1f;
        engine::Vec2 dragCenter{0.5f, 0.5f};
        engine::Vec2 defaultPosition{0, 0};
        bool swapYAndZAngles = false;
        bool useRelativeDragWhenEmpty = true;
    };

    engine::Ref<SphericalDrag> sphericalDrag;  // "drag"
    engine::Ref<DragOnScreen> screenDrag;      // "dragOnScreen"
    engine::Ref<LipFillerDrag> lipFillerDrag;
    engine::Ref<IceSpongeDrag> iceSpongeDrag;
    bool canRotateEmpty = true;
    Settings settings;
    bool reverse = false;
    bool reverseRelativeDrag = true;
    bool reverse_x = false;
    bool reverse_y = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override { latch.Update(); }

    // The record in use; a shared one (a sculpt zone's) keeps the writes made through it.
    Settings& GetSettings() { return current ? *current : settings; }
    Settings* GetSettingsRecord() { return current ? current : &settings; }
    void SetSettingsRecord(Settings* shared) { current = shared; }
    void SetSettings(const Settings& s) {
        settings = s;
        current = nullptr;
    }

    void InitWithCurrentRotation();
    void InitWith(const engine::Quat& rotation);
    void Init(const engine::Quat& rotation) { InitWith(rotation); }
    engine::Quat GetStartLocalRotation() const { return startLocalRotation; }
    engine::Quat GetTargetRotation() const { return targetRotation; }
    void SetTargetRotation(const engine::Quat& q) { targetRotation = q; }
    void Reset(bool snap);
    void ValidateDrag();
    void InvalidateDrag() { validDrag = false; }
    bool IsValidDrag() const { return validDrag; }
    bool IsDragging() const;
    engine::Vec2 GetDefaultDragAbsolutePosition();
    engine::Vec2 GetDefaultDragRelativePosition();
    void ComputeTargetRotation(engine::Vec2 dragPosition, engine::Vec2 offset, bool alwaysReverse);
    void SnapDragTargetRotation();
    static engine::Vec3 SwapYZ(engine::Vec2 v) { return engine::Vec3(v.x, 0, v.y); }

private:
    engine::Quat RotationFrom(const engine::Quat& base, engine::Vec2 d, engine::Vec2 offset,
                              bool alwaysReverse);
    void TurnBesideThePiece(bool held);

    Settings* current = nullptr;
    engine::Vec2 startDragPosition{0, 0};
    // A press beside the piece (its spherical drag refused it): the piece turns with the finger from where
    // it stood, and eases back there on release.
    engine::Quat beforeTurn{1, 0, 0, 0};
    bool turningBeside = false;
    engine::Quat startLocalRotation{1, 0, 0, 0};
    engine::Quat targetRotation{1, 0, 0, 0};
    bool canRotate = true;
    bool validDrag = false;
    engine::EventToken startToken{}, endToken{}, forcedToken{};
    Pointer::Latch latch;
};
