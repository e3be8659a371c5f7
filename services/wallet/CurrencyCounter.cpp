/*
 * Keeps the currency balances in the preference store and drives the counters that show them. With
 * a display update asked for, a change goes through the first enabled counter of the currency,
 * which writes the store while the others follow; without one, the store is written directly.
 * Picked-up objects wait in a queue, fly to the counter and are credited on arrival. Particle
 * rewards are entered in an in-flight ledger first, and Land moves them to the balance as
 * particles arrive, timed halves fall due or LateUpdate settles the remainder. Disabling a counter
 * credits what it still has in the air.
 */
#include "services/wallet/CurrencyCounter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/ParticlesAttractor.h"
#include "services/hooks/GameHooks.h"

using engine::PlayerPrefs;

namespace {
// Adds in 64 bits and clamps to the int range, so a balance at the limit stays there instead of
// wrapping: 2147483647 + 1 gives 2147483647.
int SaturatingAdd(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// ---- static wallet

int CurrencyCounter::GetCurrency(Currency c) {
    return PlayerPrefs::GetInt(CurrencyName(c), 0);
}

std::string CurrencyCounter::InFlightKey(Currency c) {
    return CurrencyName(c) + "_inflight";
}

// A negative amount takes landed coins off again, and the entry stops at zero. Nothing is flushed
// here, so the caller can change the balance too before one Save covers both.
void CurrencyCounter::PromiseInFlight(Currency c, int amount) {
    if (amount == 0) return;
    const std::string key = InFlightKey(c);
    PlayerPrefs::SetInt(key, std::max(0, SaturatingAdd(PlayerPrefs::GetInt(key, 0), amount)));
}

void CurrencyCounter::RecoverInFlight(Currency c) {
    // A counter that is still animating may own the ledger entry: its coins will land by
    // themselves, and crediting them here would pay them twice.
    for (CurrencyCounter* counter : counters)
        if (counter->currency == c && counter->GetTotalAnimatingCurrencies() > 0) return;
    const std::string key = InFlightKey(c);
    const int owed = PlayerPrefs::GetInt(key, 0);
    if (owed <= 0) return;
    engine::Log::Warning("Wallet: crediting {} {} left in flight by the last run", owed, CurrencyName(c));
    // The balance is raised and the ledger key removed before the single Save, so one flush
    // carries both changes.
    PlayerPrefs::SetInt(CurrencyName(c), std::max(0, SaturatingAdd(GetCurrency(c), owed)));
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

void CurrencyCounter::SetCurrency(Currency c, int v, bool updateUI, bool writeSave) {
    CurrencyCounter* counter = FindCounter(c);
    // SetValue stores only the difference from what the counter showed, so the absolute write
    // below has to come after it to make the balance v, held between 0 and the maximum.
    if (counter && updateUI) counter->SetValue(v);
    const int max = counter ? counter->maxValue : kUnbounded;
    PlayerPrefs::SetInt(CurrencyName(c), std::clamp(v, 0, std::max(0, max)));
    // Every other counter of the currency shows the store.
    for (CurrencyCounter* other : counters) {
        if (other == counter || other->currency != c || !updateUI) continue;
        other->numCurrencies = std::clamp(v, 0, other->maxValue);
        other->RefreshUI();
    }
    if (writeSave && (!counter || counter->saved)) PlayerPrefs::Save();
}

// The path with a counter raises the add events and obeys maxValue. The other path changes the
// store alone, with zero as its floor and the int range as its ceiling.
void CurrencyCounter::AddCurrency(Currency c, int toAdd, bool updateUI, bool save, bool bounce) {
    CurrencyCounter* counter = FindCounter(c);
    if (updateUI && counter) {
        // The first counter writes the store once; the others only show the change.
        counter->AddCurrency(toAdd);
        if (bounce) counter->BounceUI();
        for (CurrencyCounter* other : FindAllCounter(c))
            if (other != counter) other->AddToDisplay(toAdd);
    } else {
        PlayerPrefs::SetInt(CurrencyName(c), std::max(0, SaturatingAdd(GetCurrency(c), toAdd)));
    }
    if (save && (!counter || counter->saved)) PlayerPrefs::Save();
}

// Counters stand in the order they were enabled, so disabling and enabling the first one hands its
// role as writer to the next counter of the same currency.
CurrencyCounter* CurrencyCounter::FindCounter(Currency c) {
    for (CurrencyCounter* counter : counters)
        if (counter->currency == c) return counter;
    return nullptr;
}

std::vector<CurrencyCounter*> CurrencyCounter::FindAllCounter(Currency c) {
    std::vector<CurrencyCounter*> out;
    for (CurrencyCounter* counter : counters)
        if (counter->currency == c) out.push_back(counter);
    return out;
}

bool CurrencyCounter::isAnyCurrencyAnimating() {
    for (CurrencyCounter* counter : counters) {
        if (counter->GetTotalAnimatingCurrencies() > 0) return true;
        // An emitter that is still emitting counts as animating even when no coins are owed any
        // more.
        if (Brae::Effects::ParticlesAttractor* a = counter->particlesAttractor.Get())
            if (engine::ParticleSystem* e = a->emitter.Get(); e && a->IsEnabled() && e->IsEmitting())
                return true;
    }
    return false;
}

std::string CurrencyCounter::ConvertValueToString(bool formatWithKandM, int v) {
    // Whole-number arithmetic: the text is cut, never rounded up, at any size.
    if (!formatWithKandM || v < 1000) return std::to_string(v);
    auto decimals = [](int whole, int frac, int digits) {
        std::string f = std::to_string(frac);
        while (static_cast<int>(f.size()) < digits)
            f.insert(f.begin(), '0');
        return std::to_string(whole) + "." + f;
    };
    if (v < 1000000) {
        // Counts in tenths of a thousand: 1250 gives 12 and reads "1.2k", 12000 gives 120 and
        // drops the zero decimal for "12k", 999999 gives 9999 and stays at "999.9k".
        const int tenths = v / 100;  // b = tenths / 10
        if (tenths % 10 == 0) return std::to_string(tenths / 10) + "k";
        return decimals(tenths / 10, tenths % 10, 1) + "k";
    }
    // Counts in hundredths of a million: 1050000 gives 105 and reads "1.05M", where the padding
    // keeps the inner zero; 1500000 gives 150 and loses its last zero for "1.5M"; 2000000 reads
    // "2M".
    const int hundredths = v / 10000;  // b = hundredths / 100
    if (hundredths % 100 == 0) return std::to_string(hundredths / 100) + "M";
    if (hundredths % 10 != 0) return decimals(hundredths / 100, hundredths % 100, 2) + "M";
    return decimals(hundredths / 100, (hundredths % 100) / 10, 1) + "M";
}

// ---- instance

void CurrencyCounter::Awake() {
    rectTransform = GetComponent<engine::ui::RectTransform>();
    // Children present now belong to the scene. RefreshUI takes those beyond this number for its
    // own copies of prefab, so the count must be read before the first refresh.
    defaultChildCount = static_cast<int>(GetTransform()->GetChildCount());
    // An unsaved currency starts again from zero here, which also covers a run that ended without
    // OnApplicationQuit.
    if (!saved) PlayerPrefs::DeleteKey(CurrencyName(currency));
    // Zero or less in the scene means no limit; from here on the clamps can rely on a positive
    // upper bound.
    if (maxValue <= 0) maxValue = kUnbounded;
    if (engine::ui::Text* t = value.Get()) defaultColor = t->GetColor();
    if (!particlesAttractor) particlesAttractor = GetComponent<Brae::Effects::ParticlesAttractor>();
    if (Brae::Effects::ParticlesAttractor* a = particlesAttractor.Get()) {
        a->OnParticleKilled.Add(this, &CurrencyCounter::OnParticleArrived);
        a->SetEnabled(false);
    }
    if (engine::GameObject* g = toEnableOnBounce.Get()) g->SetActive(false);
}

void CurrencyCounter::OnEnable() {
    numCurrencies = std::clamp(GetCurrency(currency), 0, maxValue);
    counters.push_back(this);
    if (saved) {
        RecoverInFlight(currency);
        // Read again, because RecoverInFlight may just have raised the stored balance.
        numCurrencies = std::clamp(GetCurrency(currency), 0, maxValue);
    }
    StartCoroutine(ServeQueue());
    RefreshUI();
}

void CurrencyCounter::OnDisable() {
    // Jumps a running bounce to its end, so the text is not left at a reduced scale.
    if (engine::ui::Text* t = value.Get()) engine::Tweens::Complete(t->GetTransform());
    std::erase(counters, this);
    // The amounts are credited and their tallies zeroed first, then the coroutines are stopped. A
    // FlyPickup or CreditHalves that went on running would credit its share a second time.
    CreditEverythingInFlight();
    StopAllCoroutines();
}

void CurrencyCounter::OnDestroy() {
    std::erase(counters, this);
}

void CurrencyCounter::OnApplicationQuit() {
    if (saved) return;
    PlayerPrefs::DeleteKey(CurrencyName(currency));
    PlayerPrefs::Save();
}

// Pickups go through AddCurrency, because no ledger entry was made for them; particles and halves
// go through Land, which also takes them off the ledger. Tallies are zeroed before the credit, so
// a subscriber asking for the amount in flight does not count it on top of the balance.
void CurrencyCounter::CreditEverythingInFlight() {
    int flying = currentlyAnimatingAmount;
    for (const AnimateEntry& e : animateQueue) {
        flying += e.howMany;
        if (engine::GameObject* g = e.go.Get()) engine::Destroy(g);
    }
    currentlyAnimatingAmount = 0;
    animateQueue.clear();
    if (flying != 0) AddCurrency(flying);
    // Particles still flying and halves still waiting were promised: they land now.
    const int promised = particlesOwed + halvesOwed;
    particlesOwed = halvesOwed = 0;
    // particlesOwed is already zero here, so an arrival reported while the emitter is being
    // cleared is ignored by OnParticleArrived.
    if (Brae::Effects::ParticlesAttractor* a = particlesAttractor.Get(); a && a->IsEnabled()) {
        if (engine::ParticleSystem* e = a->emitter.Get()) {
            e->Stop(true);
            e->Clear(true);
        }
        a->SetEnabled(false);
    }
    if (promised > 0) Land(promised);
    if (flying != 0 || promised > 0) PlayerPrefs::Save();
}

// The events report howMany as asked, even when the clamp lets less through: at 95 of 100, adding
// 10 shows 100 and still reports 10. An amount of zero raises the add events but no bounce.
void CurrencyCounter::AddCurrency(int howMany) {
    SetValue(SaturatingAdd(numCurrencies, howMany));
    if (howMany != 0 && bounceOnCurrencyChange) {
        BounceUI();
        if (OnBounceCurrency.HasSubscribers()) OnBounceCurrency.Invoke(currency);
    }
    if (OnAddCurrency.HasSubscribers()) OnAddCurrency.Invoke(howMany);
    if (OnGlobalAddCurrency.HasSubscribers()) OnGlobalAddCurrency.Invoke(currency, howMany);
}

void CurrencyCounter::AddToDisplay(int howMany) {
    numCurrencies = std::clamp(SaturatingAdd(numCurrencies, howMany), 0, maxValue);
    RefreshUI();
}

void CurrencyCounter::SetValue(int v) {
    const int before = numCurrencies;
    numCurrencies = std::clamp(v, 0, maxValue);
    // The change, not this counter's own figure, goes to the store: another counter of the same currency
    // may have written it meanwhile.
    const int stored = GetCurrency(currency);
    // With 10 shown and 15 stored, SetValue(12) writes 17: the change of 2 goes on top of what is
    // there.
    PlayerPrefs::SetInt(CurrencyName(currency),
                        std::clamp(SaturatingAdd(stored, numCurrencies - before), 0, maxValue));
    RefreshUI();
}

int CurrencyCounter::GetValue(bool includeAnimatingCurrencies) const {
    return includeAnimatingCurrencies ? numCurrencies + GetTotalAnimatingCurrencies() : numCurrencies;
}

// Covers the stages an amount passes before it is credited: queued pickup, flying pickup, particle
// and timed half. An amount leaves its tally before it is added to the balance, so GetValue(true)
// does not count it twice.
int CurrencyCounter::GetTotalAnimatingCurrencies() const {
    int total = currentlyAnimatingAmount + particlesOwed + halvesOwed;
    for (const AnimateEntry& e : animateQueue)
        total += e.howMany;
    return total;
}

bool CurrencyCounter::isMaxed(bool includeAnimatingCurrencies) const {
    if (maxValue <= 0) return false;
    return GetValue(includeAnimatingCurrencies) >= maxValue;
}

void CurrencyCounter::RefreshUI() {
    if (engine::ui::Text* t = value.Get()) {
        t->SetText(ConvertValueToString(formatValueWithKandM, numCurrencies));
        // The low colour needs a positive lowValue: with 5 it shows from 5 down, with the default
        // 0 it stays off even at an empty balance.
        t->SetColor(lowValue > 0 && numCurrencies <= lowValue ? colorWhenLowValue : defaultColor);
    }
    if (engine::GameObject* g = toEnableIfNonZero.Get()) g->SetActive(numCurrencies > 0);
    engine::GameObject* templ = prefab.Get();
    if (!templ) return;
    engine::Transform* self = GetTransform();
    // With a prefab set, the balance is also shown as one copy per unit: 2 scene children and a
    // balance of 3 make 5 children in all.
    int copies = static_cast<int>(self->GetChildCount()) - defaultChildCount;
    while (copies < numCurrencies) {
        engine::GameObject* copy = engine::Instantiate(templ, self);
        engine::Transform* ct = copy->GetTransform();
        engine::Transform* tt = templ->GetTransform();
        ct->SetLocalPosition(tt->GetLocalPosition());
        ct->SetLocalRotation(tt->GetLocalRotation());
        ct->SetLocalScale(tt->GetLocalScale());
        ++copies;
    }
    const int surplus = copies - numCurrencies;
    // Copies stand after the scene's children, so removal works from the end. It has to be
    // immediate: the child count is read afresh on each pass, and a deferred destroy would offer
    // the same child again.
    for (int i = 0; i < surplus; ++i) {
        engine::Transform* last = self->GetChild(self->GetChildCount() - 1);
        engine::DestroyImmediate(last->GetGameObject());
    }
}

engine::Transform* CurrencyCounter::AnchorTransform() const {
    if (engine::ui::Text* t = value.Get()) return t->GetTransform();
    return const_cast<CurrencyCounter*>(this)->GetTransform();
}

void CurrencyCounter::BounceUI() {
    engine::Transform* target = AnchorTransform();
    // A bounce already running is left alone, so coins landing in quick succession do not keep
    // throwing the scale back to its start. SetTarget ties the tween to the transform that this
    // test asks about.
    if (!engine::Tweens::IsTweening(target)) {
        target->SetLocalScale(engine::Vec3(bounceStartScale));
        engine::DOScale(target, 1.f, bounceDuration).SetEase(bounceEase).SetUpdate(true).SetTarget(target);
    }
    if (engine::GameObject* g = toEnableOnBounce.Get(); g && !g->IsActiveSelf()) g->SetActive(true);
}

// ---- 3D pickups

void CurrencyCounter::Animate3DPickup(engine::GameObject* object, int howMany, bool immediate) {
    // Read before the object may be destroyed, since OnPickedUp reports it below. That event fires
    // at the pickup, also when the amount is only queued.
    const engine::Vec3 where = object ? object->GetTransform()->GetPosition() : engine::Vec3(0.f);
    // A wait of zero turns the flight off and credits at once; immediate matters only on that
    // path, where it picks the way the object is destroyed.
    if (animateQueueWait != 0.f) {
        animateQueue.push_back({object, howMany});
    } else {
        AddCurrency(howMany);
        if (object) immediate ? engine::DestroyImmediate(object) : engine::Destroy(object);
    }
    if (OnPickedUp.HasSubscribers()) OnPickedUp.Invoke(where, howMany);
}

// Launches queued pickups animateQueueWait real seconds apart without waiting for a flight to end,
// so several can be in the air together. OnDisable stops this loop and OnEnable starts a new one.
engine::Coroutine CurrencyCounter::ServeQueue() {
    for (;;) {
        if (animateQueue.empty()) {
            co_await engine::NextFrame();
            continue;
        }
        AnimateEntry entry = animateQueue.front();
        animateQueue.erase(animateQueue.begin());
        StartCoroutine(FlyPickup(entry));
        co_await engine::WaitForSecondsRealtime(animateQueueWait);
    }
}

engine::Coroutine CurrencyCounter::FlyPickup(AnimateEntry entry) {
    // The entry has left the queue, so it is counted here instead; each exit below takes it off
    // again before crediting it.
    currentlyAnimatingAmount += entry.howMany;
    engine::GameObject* go = entry.go.Get();
    engine::Camera* cam = engine::Camera::Main();
    // Without an object or a main camera there is nothing to fly, but the amount is still paid.
    if (!go || !cam) {
        currentlyAnimatingAmount -= entry.howMany;
        AddCurrency(entry.howMany);
        if (go) engine::Destroy(go);
        co_return;
    }
    engine::Transform* camT = cam->GetTransform();
    // As a child of the camera the pickup moves in camera space, so its target stays valid while
    // the camera moves.
    go->GetTransform()->SetParent(camT, true);
    // The plane faces the camera at projectionDistToCamera; the point where the ray through the
    // counter's screen position meets it becomes the end of the flight.
    const engine::Plane plane(-camT->Forward(),
                              camT->GetPosition() + camT->Forward() * projectionDistToCamera);
    engine::Transform* anchor = AnchorTransform();
    engine::ui::Canvas* uiCanvas = GetComponentInParent<engine::ui::Canvas>();
    // On an overlay canvas the anchor's position is used as screen pixels directly; in the other
    // modes it is projected through the camera first.
    const bool overlay = !uiCanvas || uiCanvas->GetRenderMode() == engine::ui::RenderMode::ScreenSpaceOverlay;
    const engine::Vec3 screen =
        overlay ? anchor->GetPosition() : cam->WorldToScreenPoint(anchor->GetPosition());
    const engine::Ray ray = cam->ScreenPointToRay(engine::Vec3(screen.x, screen.y, 0.f));
    float enter = 0.f;
    if (!plane.Raycast(ray, enter)) {
        currentlyAnimatingAmount -= entry.howMany;
        AddCurrency(entry.howMany);
        engine::Destroy(go);
        co_return;
    }
    const engine::Vec3 destination = camT->InverseTransformPoint(ray.GetPoint(enter));
    engine::Transform* t = go->GetTransform();
    t->SetPosition(t->GetPosition() + animInitialOffset);
    engine::DOLocalMove(t, destination, animDuration).SetEase(animEase).SetUpdate(true);
    // The turn lasts what the delay leaves of the move, so both end together: 0.5 - 0.2 = 0.3
    // seconds with the defaults. A delay longer than the move gives zero, not a negative duration.
    engine::DOLocalRotate(t, animTargetRotation, std::max(0.f, animDuration - animRotationDelay),
                          engine::RotateMode::FastBeyond360)
        .SetDelay(animRotationDelay)
        .SetEase(animRotationEase)
        .SetUpdate(true);
    // The reference is tested first, because t must not be used once the object is gone.
    while (entry.go.Get() && engine::Tweens::IsTweening(t))
        co_await engine::NextFrame();
    currentlyAnimatingAmount -= entry.howMany;
    BounceUI();
    AddCurrency(entry.howMany);
    if (engine::GameObject* g = entry.go.Get()) engine::DestroyImmediate(g);
}

// ---- particles

void CurrencyCounter::Land(int howMany) {
    // The ledger drops by what is offered to the balance, with no flush between the two writes
    // here. Callers save afterwards, once nothing more is owed.
    PromiseInFlight(currency, -howMany);
    AddCurrency(howMany);
}

void CurrencyCounter::OnParticleArrived(const engine::Particle&) {
    if (particlesOwed <= 0) return;  // only particles this counter emitted are worth a coin
    --particlesOwed;
    Land(1);
    if (particlesOwed == 0 && halvesOwed == 0) PlayerPrefs::Save();
}

void CurrencyCounter::AddCurrencyWithParticles(engine::ParticleSystem* particles, int howMany) {
    if (howMany <= 0 || !particles) return;
    Brae::Effects::ParticlesAttractor* a = particlesAttractor.Get();
    if (!a) {
        engine::Log::Warning("No particles attractor setup for: {} cannot add currency with particles",
                             GetGameObject()->GetName());
        // The whole amount is credited at once, without passing through the ledger.
        AddCurrency(howMany);
        return;
    }
    const bool board = GameHooks::Ask(GameHooks::Get().boardMode, false);
    // In board mode a tenth of the amount is shown, cut to a whole number: 300 gives 30 particles
    // and 5 gives none, while the halves still pay the full sum.
    particles->main.maxParticles = board ? static_cast<int>(howMany * 0.1f) : howMany;
    particles->main.loop = false;
    if (particles->main.simulationSpace != engine::SimulationSpace::World &&
        particles->main.simulationSpace != engine::SimulationSpace::Local) {
        engine::Log::Error("Only World and Local simulation spaces are supported for: {}",
                           particles->GetGameObject()->GetName());
        particles->main.simulationSpace = engine::SimulationSpace::World;
    }
    // Outside board mode a particle is worth one coin: for 300 coins and a cap of 250 the burst is
    // 250, and the other 50 go to the halves.
    const int burst = std::min({maxSpawnedParticles, howMany, std::max(0, particles->main.maxParticles)});
    engine::ParticleBurst b;
    b.time = 0.f;
    b.minCount = b.maxCount = burst;
    b.cycleCount = 1;
    b.probability = 1.f;
    particles->emission.bursts = {b};
    particles->emission.rateOverTime = engine::MinMaxCurve(0.f);
    particles->emission.rateOverDistance = engine::MinMaxCurve(0.f);
    particles->emission.enabled = true;

    // The whole amount is promised now; landing takes it off the ledger coin by coin.
    PromiseInFlight(currency, howMany);
    // In board mode the particles are only a show: every coin comes through the halves.
    const int rest = board ? howMany : howMany - burst;
    particlesOwed += board ? 0 : burst;
    if (rest > 0) {
        halvesOwed += rest;
        StartCoroutine(CreditHalves(rest, particles->main.startLifetime.constant));
    }
    a->emitter = particles;
    // Placed before it is enabled, so particles are not pulled to the point of an earlier reward.
    // Enabling it also lets LateUpdate start settling this one.
    PinAttractor();
    a->SetEnabled(true);
    particles->Play(true);
}

// Pays at a quarter and at half of the lifetime: for 2 seconds, after 0.5 and 1. The second part
// takes the odd coin, so 51 splits into 25 and 26.
engine::Coroutine CurrencyCounter::CreditHalves(int rest, float lifetime) {
    const float d = lifetime * 0.5f;
    co_await engine::WaitForSecondsRealtime(d * 0.5f);
    const int first = rest / 2;
    halvesOwed -= first;
    Land(first);
    co_await engine::WaitForSecondsRealtime(d * 0.5f);
    halvesOwed -= rest - first;
    Land(rest - first);
    if (particlesOwed == 0 && halvesOwed == 0) PlayerPrefs::Save();
}

void CurrencyCounter::LateUpdate() {
    Brae::Effects::ParticlesAttractor* a = particlesAttractor.Get();
    if (!a || !a->IsEnabled()) return;
    PinAttractor();
    SettleParticles();
}

void CurrencyCounter::SettleParticles() {
    // The emitter is done and some promised particles never arrived: they land here, so none is lost.
    Brae::Effects::ParticlesAttractor* a = particlesAttractor.Get();
    engine::ParticleSystem* e = a ? a->emitter.Get() : nullptr;
    // A time above zero tells an emitter that has finished from one just started with no particles
    // yet. Without an emitter no arrival can come, so the debt lands at once.
    if (particlesOwed > 0 && (!e || (!e->IsEmitting() && e->GetParticleCount() == 0 && e->GetTime() > 0.f))) {
        const int owed = particlesOwed;
        particlesOwed = 0;
        Land(owed);
        if (halvesOwed == 0) PlayerPrefs::Save();
    }
    // Everything landed: the show is over, so the next reward need not wait for the emitter's duration.
    if (particlesOwed == 0 && halvesOwed == 0 && (!e || e->GetParticleCount() == 0)) {
        if (e) e->Stop(true);
        a->SetEnabled(false);
    }
}

// Places the attractor where the particle camera sees the counter's centre. LateUpdate repeats
// this while the attractor is enabled, so it follows a counter or camera that moves.
void CurrencyCounter::PinAttractor() {
    Brae::Effects::ParticlesAttractor* a = particlesAttractor.Get();
    engine::ui::RectTransform* rt = rectTransform.Get();
    engine::Camera* cam = particlesCam ? particlesCam.Get() : engine::Camera::Main();
    if (!a || !rt || !cam) return;
    const auto corners = rt->GetWorldCorners();
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    engine::ui::Canvas* canvas = GetComponentInParent<engine::ui::Canvas>();
    engine::Camera* canvasCam = canvas ? canvas->GetEventCamera() : nullptr;
    const engine::Vec3 screen = canvasCam ? canvasCam->WorldToScreenPoint(centre) : centre;
    // The x and y offsets are fractions of the screen: 0.1 on a width of 1920 shifts the point by
    // 192 pixels. The z offset is the depth handed to the camera.
    a->attractorPosition = cam->ScreenToWorldPoint(engine::Vec3(
        screen.x + attractorOffset.x * static_cast<float>(engine::Screen::Width()),
        screen.y + attractorOffset.y * static_cast<float>(engine::Screen::Height()), attractorOffset.z));
}

ENGINE_TYPE(CurrencyCounter, "CurrencyCounter", engine::Component) {
    using C = CurrencyCounter;
    t.Field("value", &C::value);
    t.Field("prefab", &C::prefab);
    t.Field("currency", &C::currency);
    t.Field("maxValue", &C::maxValue);
    t.Field("formatValueWithKandM", &C::formatValueWithKandM);
    t.Field("toEnableIfNonZero", &C::toEnableIfNonZero);
    t.Field("saved", &C::saved);
    t.Field("animateQueueWait", &C::animateQueueWait);
    t.Field("animInitialOffset", &C::animInitialOffset);
    t.Field("animDuration", &C::animDuration);
    t.Field("animEase", &C::animEase);
    t.Field("projectionDistToCamera", &C::projectionDistToCamera);
    t.Field("animRotationDelay", &C::animRotationDelay);
    t.Field("animTargetRotation", &C::animTargetRotation);
    t.Field("animRotationEase", &C::animRotationEase);
    t.Field("bounceStartScale", &C::bounceStartScale);
    t.Field("bounceDuration", &C::bounceDuration);
    t.Field("bounceEase", &C::bounceEase);
    t.Field("bounceOnCurrencyChange", &C::bounceOnCurrencyChange);
    t.Field("toEnableOnBounce", &C::toEnableOnBounce);
    t.Field("lowValue", &C::lowValue);
    t.Field("colorWhenLowValue", &C::colorWhenLowValue);
    t.Field("particlesCam", &C::particlesCam);
    t.Field("particlesAttractor", &C::particlesAttractor);
    t.Field("attractorOffset", &C::attractorOffset);
    t.Field("maxSpawnedParticles", &C::maxSpawnedParticles);
    t.Method("BounceUI", &C::BounceUI);
}
