#pragma once
// Turns the game's events into sounds: one-shots, one main looping slot and a second one for the spray.
// Game code never plays effects itself; the events reach this component through FeedbackBindings.

#include <string>

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Component.h"
#include "services/feedback/FeedbackBindings.h"
#include "services/feedback/FeedbackSubscriptions.h"

class SFXManager : public engine::Component {
public:
    // Sound ids, set in the scene.
    std::string giftOpen = "giftopen";
    std::string giftTake = "gifttake";
    std::string giftBounce = "giftbounce";
    std::string giftSlide = "woosh";
    std::string giftWrap = "woosh";
    std::string showResult = "showresult";
    std::string katching = "katching";
    std::string loadingPaint = "loadingpaint";
    std::string showPolaroid = "showpolaroid";
    std::string star = "star";
    std::string bigStar1 = "bigstar1";
    std::string bigStar2 = "bigstar2";
    std::string bigStar3 = "bigstar3";
    std::string itemSnap = "itemsnap";
    std::string launched = "launched";
    std::string validateZone = "validationsmall";
    std::string validateStep = "validationbig";
    std::string validateStepManual = "clic";
    std::string showVisualMask = "woosh";
    std::string hideVisualMask = "woosh";
    std::string shopUpgrade = "levelup";
    std::string activateTool;
    std::string manipulatingLoop = "manipulating";
    std::string draggingLoop = "dragging";
    std::string deformingLoop = "deforming";
    std::string sculptingLoop = "sculpting";
    std::string sculptingZoneLoop = "sculptingzone";
    std::string sprayingLoop = "spraying";
    std::string paintingLoop = "painting";
    std::string paintingLoop1 = "spraying1";
    std::string subtractingPaintingLoop = "painting";
    std::string dragRotatingLoop = "painting";
    std::string toolLoop = "tool";
    std::string injectingLiquidLoop = "injecting_liquid";
    std::string chainsaw_standby;
    std::string sponge_working;
    std::string hit02;

    static inline engine::Ref<SFXManager> inst;

    // Points the sound library at the mixer asset when it has none (again after assets were unloaded).
    static void RouteThroughMixer();

    void Awake() override;
    void OnDestroy() override;

    void PlaySFX(const std::string& id);
    void PlayLoop(const std::string& id);
    void StopLoop();
    void PlayLoop1(const std::string& id);
    void StopLoop1();
    const std::string& MainLoop() const { return playingLoop.name; }
    bool IsMainLoopPlaying() const;
    bool IsSecondLoopPlaying() const;

    // Continuous tool noises: on while the flag holds, off otherwise.
    void OnTooling(bool b) { LoopWhile(b, toolLoop); }
    void OnManipulating(bool b) { LoopWhile(b, manipulatingLoop); }
    void OnSpraying(bool b) { LoopWhile(b, sprayingLoop); }
    void OnDragging(bool moved) { LoopWhile(moved, draggingLoop); }
    void OnInjectLiquidLoop(bool b) { LoopWhile(b, injectingLiquidLoop); }
    void OnIceCutting(bool b) { LoopWhile(b, chainsaw_standby); }
    void OnIcePolishing(bool b) { LoopWhile(b, sponge_working); }
    void OnDeforming(float amount) { LoopWhile(amount > 0, deformingLoop); }
    void OnDragRotating(float amount) { LoopWhile(amount > 0, dragRotatingLoop); }
    void OnSculpting(const void* zone, float amount) {
        LoopWhile(amount > 0, zone ? sculptingZoneLoop : sculptingLoop);
    }
    void OnPainting(bool subtractive, bool painting, bool spray);
    void OnStar(int i) { PlaySFX(i == 0 ? bigStar1 : i == 1 ? bigStar2 : bigStar3); }
    // A step left: nothing towards the show, else the full or the manual validation.
    void OnNextStep(bool full, bool nextIsShow);

private:
    void LoopWhile(bool on, const std::string& id) {
        if (on)
            PlayLoop(id);
        else
            StopLoop();
    }
    static bool CanPlay();
    void PlayInSlot(engine::SoundLoop& slot, const std::string& id);
    void StopSlot(engine::SoundLoop& slot);

    engine::SoundLoop playingLoop;
    engine::SoundLoop playingLoop1;
    FeedbackSubscriptions subs_;
};
