/*
 * Holds the settings and running state of one brush component: a list of tools, a list of zones,
 * and a raw pointer to the selected tool and to the active zone. Strength comes from drag speed
 * through a capped linear rule that exists twice, once per tool and once per zone, so each can be
 * tuned on its own. Progress is reported through events; those declared static are shared by all
 * brushes, while OnFinishedZones belongs to one instance. The tool and zone pointers own nothing,
 * so the lists must stay in place while the pointers are in use.
 */
#pragma once
// The sculpting tool of the molding step: a spherical drag moves the tool's tip over the piece and every
// drag frame strokes the sculptable mesh where the tip's ray hits, harder with a faster drag. Optional
// sculpt zones guide the player: hold on a zone until the loading fill completes, then sculpt it to 1.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"
#include "game/input/RotateOnDrag.h"
#include "game/input/SphericalDrag.h"
#include "steps/sculpting/core/RadialFill.h"

// Forward declarations suffice for the Ref members and pointers below; code that calls into either
// class needs its full header.
class SculptableMesh;
class SnapReceiver;

class SculptableBrush : public engine::Component {
public:
    enum class Direction { Both = 0, Left = 1, Right = 2 };

    // Plain data that can be copied, but GetSelectedTool hands out a pointer to one. Adding to or
    // removing from the vector that holds a tool can leave such a pointer dangling.
    struct Tool {
        engine::Ref<engine::GameObject> tip;
        engine::Ref<engine::GameObject> rotationAxis;
        float rotationAxisSlerp = 0.35f;
        engine::Ref<engine::GameObject> moveToImpact;
        engine::Vec3 moveToImpactOffset{0, -5.5547f, 0};
        float moveToImpactMoveLerp = 0.3f;
        float brushStrengthMultiplier = 1.f;
        float brushMaxStrength = 0.1f;
        float brushVelocityToStrength = 0.2f;

        engine::Vec3 defaultTipPosition{0, 0, 0};
        engine::Quat defaultTipRotation{1, 0, 0, 0};
        engine::Vec3 defaultMoveToImpactLocalPosition{0, 0, 0};
        engine::Quat defaultMoveToImpactLocalRotation{1, 0, 0, 0};

        void Init();
        void Reset();
        void SetVisible(bool visible);
        // Rises in a straight line with speed and then stays at the cap. With the defaults a speed
        // of 0.25 gives 0.05, and from 0.5 upwards the result is 0.1. The multiplier makes the
        // slope steeper but does not lift the cap. There is no lower limit, so a negative speed
        // gives a negative strength.
        float GetBrushVelocityStrength(float speed) const {
            return std::min(brushMaxStrength, brushVelocityToStrength * speed * brushStrengthMultiplier);
        }
    };

    // Tuning values and running state live side by side here, so copying a zone also copies its
    // progress and its reference to the spawned instance.
    struct SculptZone {
        bool enabled = true;
        std::string tag;
        Direction direction = Direction::Both;
        engine::Vec3 localPosition{0, 0, 0};
        float scale = 1.f;
        engine::Ref<engine::GameObject> prefab;
        // One constant for all zones rather than a setting per zone. It must be declared before
        // sculptingColor, whose default alpha reads it.
        static constexpr float sculptingSpriteAlpha = 0.65f;
        static constexpr bool fadeOnSculpting = true;
        float brushSize = 0.05f;
        float brushVelocityToStrength = 0.1f;
        float brushMaxStrength = 0.2f;
        float velocityToProgress = 0.01f;
        SphericalDrag::Settings dragSettings;
        RotateOnDrag::Settings rotateSettings;
        float fadeOutDuration = 0.25f;
        float fadeOutScale = 1.5f;

        engine::Ref<engine::GameObject> instance;
        float progress = 0.f;
        engine::Ref<SnapReceiver> snapReceiver;
        engine::Color defaultInstancesColors{1, 1, 1, 1};
        engine::Color sculptingColor{1, 1, 1, SculptZone::sculptingSpriteAlpha};

        void Init();
        void SetSculpting(bool on);
        void FadeOut();
        engine::Vec3 GetPosition() const;
        // The same capped line as the tool's, but with the zone's own values and no extra
        // multiplier: by default a speed of 1 gives 0.1, and the cap of 0.2 is reached at a speed
        // of 2.
        float GetBrushVelocityStrength(float speed) const {
            return std::min(brushMaxStrength, brushVelocityToStrength * speed);
        }
        bool AddToProgress(float speed);
    };

    float brushSize = 0.05f;
    float globalStrengthMultiplier = 1.f;
    bool sculptWithoutZones = true;
    bool sculptOutsideZones = false;
    engine::Ref<engine::GameObject> loadingCanvas;
    engine::Ref<engine::Transform> normalLoadingRoot;
    engine::Ref<engine::Transform> ABTestLoadingRoot;
    engine::Ref<RadialFill> normalLoadingImg;
    engine::Ref<RadialFill> ABTestLoadingImg;
    engine::Vec3 loadingCanvasRotationOffset{0, 0, 0};
    float loadingCanvasNormalOffset = 0.01f;
    float loadingCanvasRotationSlerp = 0.25f;
    engine::Ref<RadialFill> loading;
    float loadingDuration = 0.75f;
    float showLoadingCanvasToolDist = 0.25f;
    float minZoneActivationTimeToShowLoading = 0.5f;
    engine::AnimationCurve modificationToSensitivity;
    float sensitivityLerp = 0.1f;
    engine::Vec3 bouncePunch{0.2f, 0.2f, 0.2f};
    float bouncePunchDuration = 0.2f;
    float bouncePunchElasticity = 0.5f;
    int bouncePunchVibrato = 5;
    // Off, the brush no longer steers the tool: it glides back to rest instead of staying in the face.
    float toolRestDuration = 0.25f;
    bool deselectZoneOnRelease = false;
    float rayStartOffset = 0.1f;
    engine::Ref<SculptableMesh> sculptableMesh;
    bool canSculpt = true;
    float zoneSnapDist = 0.2f;
    float zoneSnapeDistOutside = 0.1f;
    std::vector<Tool> tools;
    // A reference, not a flag of its own: its definition must bind it to a bool stored elsewhere,
    // and writing through it changes that bool for every brush.
    static bool& SmallTools;
    static inline engine::Vec3 smallToolsScale{1.f, 0.142f, 1.f};
    std::vector<SculptZone> zones;

    // Static events outlive any single brush, so a listener must unsubscribe before it dies. The
    // zone pointer they carry should not be kept past the life of the zone list.
    static inline engine::Event<SculptZone*> OnZoneActivated;
    static inline engine::Event<SculptZone*> OnZoneFinished;
    static inline engine::Event<SculptZone*> OnStartLoadingZone;
    engine::Event<> OnFinishedZones;
    // The static counterpart of OnFinishedZones; it passes the brush so that a listener can tell
    // which one has finished.
    static inline engine::Event<SculptableBrush*> OnGlobalFinishedZones;
    engine::Ref<RotateOnDrag> rotateOnDrag;
    bool DEBUGDrawGizmos = false;
    static inline engine::Event<SculptZone*, float> OnSculpting;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Init(bool initRotateOnDrag);
    void SelectTool(Tool* tool, bool force);
    // A literal 0 selects this overload, while nullptr selects the pointer one.
    void SelectTool(int index, bool force);
    Tool* GetSelectedTool() const { return tool; }
    int GetSelectedToolIndex() const;
    void Reset();
    void ResetDrags();
    void ResetLoading(bool keepLoadingCanvasEnabled);
    void BounceTool(float delay);
    void ReturnToolToRest();
    void ActivateZone(SculptZone* zone);
    SculptZone* GetActiveZone() const { return activeSculptZone; }
    bool areAllZonesFinished() const;
    SculptZone* FindClosestZone(const engine::Vec3& worldPoint);
    void InstantiateSculptZones();
    void DestroySculptZonesInstances();
    // Takes the vector by value, so the caller's copy is untouched: (2, 1, 0) becomes (-2, 1, 0),
    // and mirroring twice gives the input back.
    static engine::Vec3 Mirror(engine::Vec3 v, bool mirror) {
        if (mirror) v.x = -v.x;
        return v;
    }
    void OnDragged();
    SphericalDrag* GetSphericalDrag() const { return sphericalDrag.Get(); }
    float GetLoadingFill() const;
    bool IsInitialized() const { return initialized; }

private:
    float Fill() const;
    void SetFill(float f);
    void SetDragSensitivity(float s);
    int EnabledZoneCount() const;

    engine::Vec3 lastBrushPosition{0, 0, 0};
    bool moveToImpactMovedThisFrame = false;
    engine::Ref<SphericalDrag> sphericalDrag;
    engine::Ref<engine::Transform> defaultDragCenter;
    float defaultDragSensitivity = 5.f;
    float startLoadingTime = 0.f;
    float lastActivatedZoneTime = 0.f;
    // Null while no zone is active, so the result of GetActiveZone has to be checked before use.
    SculptZone* activeSculptZone = nullptr;
    RotateOnDrag::Settings* defaultRotateSettings = nullptr;
    SphericalDrag::Settings* defaultDragSettings = nullptr;
    bool initialized = false;
    bool defaultSculptWithoutZones = true;
    Tool* tool = nullptr;
    engine::EventToken dragToken = 0;
};
