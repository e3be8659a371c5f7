#pragma once
// The wallet: one whole-number balance per currency in the preference store, and the on-screen counter
// of one currency that shows it and animates incoming amounts (3D pickups that fly into it, or particles
// an attractor pulls into it), crediting the balance as they land.
//
// Every amount promised to a counter but not landed yet is kept in the store too ("<name>_inflight"), in
// step with the balance, so a save taken at any moment holds the coins exactly once; a launch after a kill
// credits what was still in flight.

#include <array>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "services/wallet/Currency.h"

namespace engine {
class Camera;
class ParticleSystem;
struct Particle;
namespace ui {
class Text;
class RectTransform;
}  // namespace ui
}  // namespace engine
namespace Brae::Effects {
class ParticlesAttractor;
}

class CurrencyCounter : public engine::Component {
public:
    struct AnimateEntry {
        engine::Ref<engine::GameObject> go;
        int howMany = 0;
    };

    // Scene values.
    engine::Ref<engine::ui::Text> value;
    engine::Ref<engine::GameObject> prefab;
    Currency currency = Currency::Coin;
    int maxValue = 0;
    bool formatValueWithKandM = true;
    engine::Ref<engine::GameObject> toEnableIfNonZero;
    bool saved = true;
    float animateQueueWait = 0.021f;
    engine::Vec3 animInitialOffset{0.f};
    float animDuration = 0.5f;
    engine::Ease animEase = engine::Ease::InCubic;
    float projectionDistToCamera = 0.1f;
    float animRotationDelay = 0.2f;
    engine::Vec3 animTargetRotation{1440.f, 1440.f, 1440.f};
    engine::Ease animRotationEase = engine::Ease::Linear;
    float bounceStartScale = 0.8f;
    float bounceDuration = 0.3f;
    engine::Ease bounceEase = engine::Ease::OutBounce;
    bool bounceOnCurrencyChange = false;
    engine::Ref<engine::GameObject> toEnableOnBounce;
    int lowValue = 0;
    engine::Color colorWhenLowValue{1.f, 0.f, 0.f, 1.f};
    engine::Ref<engine::Camera> particlesCam;
    engine::Ref<Brae::Effects::ParticlesAttractor> particlesAttractor;
    engine::Vec3 attractorOffset{0.f, 0.f, 1.f};
    int maxSpawnedParticles = 250;

    engine::Event<int> OnAddCurrency;
    engine::Event<engine::Vec3, int> OnPickedUp;
    static inline engine::Event<Currency, int> OnGlobalAddCurrency;
    static inline engine::Event<Currency> OnBounceCurrency;

    // Static wallet.
    static int GetCurrency(Currency c);
    static void SetCurrency(Currency c, int value, bool updateUI, bool writeSave);
    static void AddCurrency(Currency c, int toAdd, bool updateUI, bool save, bool bounce);
    static CurrencyCounter* FindCounter(Currency c);
    static std::vector<CurrencyCounter*> FindAllCounter(Currency c);
    static bool isAnyCurrencyAnimating();
    static std::string ConvertValueToString(bool formatWithKandM, int value);
    // Store key of the amount promised to the counters of a currency and not landed yet.
    static std::string InFlightKey(Currency c);
    // Credits an amount left in flight by an earlier run, unless a live counter is still animating.
    static void RecoverInFlight(Currency c);
    // Adds to the in-flight ledger (a reward that starts flying); not flushed.
    static void PromiseInFlight(Currency c, int amount);

    // Instance.
    void AddCurrency(int howMany);
    void SetValue(int v);
    int GetValue(bool includeAnimatingCurrencies) const;
    int GetTotalAnimatingCurrencies() const;
    bool isMaxed(bool includeAnimatingCurrencies) const;
    void BounceUI();
    void Animate3DPickup(engine::GameObject* object, int howMany, bool immediate);
    // The amount is promised (in flight) from the call on; it lands particle by particle.
    void AddCurrencyWithParticles(engine::ParticleSystem* particles, int howMany);
    void RefreshUI();
    // Shows a change that another counter of the currency already wrote to the store.
    void AddToDisplay(int howMany);

    // Tuning.
    static constexpr int kUnbounded = 2147483647;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Coroutine ServeQueue();
    engine::Coroutine FlyPickup(AnimateEntry entry);
    engine::Coroutine CreditHalves(int rest, float lifetime);
    // A promised amount landed: shown, written to the store and taken off the ledger.
    void Land(int howMany);
    void OnParticleArrived(const engine::Particle& p);
    void PinAttractor();
    void SettleParticles();
    void CreditEverythingInFlight();
    engine::Transform* AnchorTransform() const;

    int numCurrencies = 0;
    int defaultChildCount = 0;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    std::vector<AnimateEntry> animateQueue;
    engine::Color defaultColor{0.f, 0.f, 0.f, 0.f};
    int currentlyAnimatingAmount = 0;
    // Particles emitted and not yet landed, and the timed halves not yet credited.
    int particlesOwed = 0;
    int halvesOwed = 0;
    static inline std::vector<CurrencyCounter*> counters;
};
