/*
 * Turns bound game events into sound library calls. One-shots go through PlaySFX; loops go through
 * two slots that PlayInSlot and StopSlot manage, each holding at most one loop. The effects
 * switch, the world and the id are checked whenever a sound is requested. Stopping does not ask
 * the switch, so a loop can still be ended after effects are turned off.
 */
#include "services/feedback/SFXManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/content/Resources.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "services/feedback/AudioWidget.h"
#include "services/wallet/CurrencyCounter.h"

bool SFXManager::CanPlay() {
    // Gates one-shots only. PlayInSlot leaves out the mute and volume tests, so a loop is still
    // requested from the library while it is muted.
    if (!AudioWidget::EnableSfx || !engine::World::Current()) return false;
    const engine::SoundLibrary& lib = engine::SoundLibrary::Get();
    return !lib.IsMuted() && lib.GetGlobalVolume() > 0;
}

void SFXManager::RouteThroughMixer() {
    if (!engine::World::Current()) return;
    engine::SoundLibrary& lib = engine::SoundLibrary::Get();
    // The asset is loaded only while the library has no mixer, which keeps this call cheap enough
    // to repeat before each sound.
    if (lib.HasMixer()) return;
    // Effects and music go through the mixer's groups, as the layered player's sources do; a level change
    // that unloads unused assets takes the mixer, so it is found again before the next sound.
    if (auto* mixer = engine::Resources::Load<engine::AudioMixer>("AudioMixer")) lib.SetMixer(mixer);
}

void SFXManager::Awake() {
    inst = this;
    RouteThroughMixer();
    AudioWidget::ApplyStored();
    subs_.On(CurrencyCounter::OnGlobalAddCurrency, [this](Currency c, int n) {
        if (c == Currency::Coin && n != 0) PlaySFX(katching);
    });
    // The handlers share subs_ with the coin handler above, so one Clear in OnDestroy drops them
    // together.
    FeedbackBindings<SFXManager>::BindAll(*this, subs_);
}

void SFXManager::OnDestroy() {
    subs_.Clear();
    // The loop handles go away with this component, so the loops are stopped while they can still
    // be reached. Without a world the library is left alone.
    if (engine::World::Current()) {
        StopLoop();
        StopLoop1();
    }
    // Another instance may have replaced this one in its own Awake; clearing without the test
    // would drop that newer one.
    if (inst.Get() == this) inst = nullptr;
}

void SFXManager::PlaySFX(const std::string& id) {
    // An empty id stands for an unset sound and is skipped quietly, as with activateTool's
    // default.
    if (id.empty() || !CanPlay()) return;
    RouteThroughMixer();
    engine::SoundLibrary::Get().PlaySound(id);
}

void SFXManager::PlayInSlot(engine::SoundLoop& slot, const std::string& id) {
    // Returns before touching the slot, so with effects off or an empty id a loop already in it
    // runs on until it is stopped.
    if (!AudioWidget::EnableSfx || id.empty() || !engine::World::Current()) return;
    RouteThroughMixer();
    engine::SoundLibrary& lib = engine::SoundLibrary::Get();
    // Events can repeat while a tool is in use. The same id keeps its loop, and Restart is called
    // only if that loop has gone quiet; otherwise each event would start the sound again.
    if (slot.IsValid() && slot.name == id) {
        if (!lib.IsPlaying(slot)) lib.Restart(slot);
        return;
    }
    StopSlot(slot);
    slot = lib.PlayLoop(id);
    // A loop that could not start leaves the slot empty.
    if (!slot.IsValid()) slot = {};
}

void SFXManager::StopSlot(engine::SoundLoop& slot) {
    if (slot.IsValid() && engine::World::Current()) engine::SoundLibrary::Get().Stop(slot, 0.05f);
    // Emptied even without a world, so a later request cannot mistake the old handle for a running
    // loop.
    slot = {};
}

void SFXManager::PlayLoop(const std::string& id) {
    PlayInSlot(playingLoop, id);
}
void SFXManager::StopLoop() {
    StopSlot(playingLoop);
}
void SFXManager::PlayLoop1(const std::string& id) {
    PlayInSlot(playingLoop1, id);
}
void SFXManager::StopLoop1() {
    StopSlot(playingLoop1);
}

bool SFXManager::IsMainLoopPlaying() const {
    // The validity test comes first, so an empty slot answers false without asking the library.
    return playingLoop.IsValid() && engine::SoundLibrary::Get().IsPlaying(playingLoop);
}
bool SFXManager::IsSecondLoopPlaying() const {
    return playingLoop1.IsValid() && engine::SoundLibrary::Get().IsPlaying(playingLoop1);
}

void SFXManager::OnPainting(bool subtractive, bool painting, bool spray) {
    if (!painting) {
        // Both slots are stopped whatever the spray flag says, since the stroke now ending may
        // have started the second one.
        StopLoop();
        StopLoop1();
        return;
    }
    // With the default ids both choices are "painting", so switching to subtractive mid-stroke
    // keeps the same loop running instead of restarting it.
    PlayLoop(subtractive ? subtractingPaintingLoop : paintingLoop);
    if (spray) PlayLoop1(paintingLoop1);
}

void SFXManager::OnNextStep(bool full, bool nextIsShow) {
    if (nextIsShow) return;
    PlaySFX(full ? validateStep : validateStepManual);
}

ENGINE_TYPE(SFXManager, "SFXManager", engine::Component) {
    using S = SFXManager;
    t.Field("giftOpen", &S::giftOpen);
    t.Field("giftTake", &S::giftTake);
    t.Field("giftBounce", &S::giftBounce);
    t.Field("giftSlide", &S::giftSlide);
    t.Field("giftWrap", &S::giftWrap);
    t.Field("showResult", &S::showResult);
    t.Field("katching", &S::katching);
    t.Field("loadingPaint", &S::loadingPaint);
    t.Field("showPolaroid", &S::showPolaroid);
    t.Field("star", &S::star);
    t.Field("bigStar1", &S::bigStar1);
    t.Field("bigStar2", &S::bigStar2);
    t.Field("bigStar3", &S::bigStar3);
    t.Field("itemSnap", &S::itemSnap);
    t.Field("launched", &S::launched);
    t.Field("validateZone", &S::validateZone);
    t.Field("validateStep", &S::validateStep);
    t.Field("validateStepManual", &S::validateStepManual);
    t.Field("showVisualMask", &S::showVisualMask);
    t.Field("hideVisualMask", &S::hideVisualMask);
    t.Field("shopUpgrade", &S::shopUpgrade);
    t.Field("activateTool", &S::activateTool);
    t.Field("manipulatingLoop", &S::manipulatingLoop);
    t.Field("draggingLoop", &S::draggingLoop);
    t.Field("deformingLoop", &S::deformingLoop);
    t.Field("sculptingLoop", &S::sculptingLoop);
    t.Field("sculptingZoneLoop", &S::sculptingZoneLoop);
    t.Field("sprayingLoop", &S::sprayingLoop);
    t.Field("paintingLoop", &S::paintingLoop);
    t.Field("paintingLoop1", &S::paintingLoop1);
    t.Field("subtractingPaintingLoop", &S::subtractingPaintingLoop);
    t.Field("dragRotatingLoop", &S::dragRotatingLoop);
    t.Field("toolLoop", &S::toolLoop);
    t.Field("injectingLiquidLoop", &S::injectingLiquidLoop);
    t.Field("chainsaw_standby", &S::chainsaw_standby);
    t.Field("sponge_working", &S::sponge_working);
    t.Field("hit02", &S::hit02);
}
