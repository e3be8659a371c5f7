#pragma once
// Collects the 3D currency pickups it touches (trigger contact) or sweeps past (sphere casts along its
// path each physics step), and sends them flying into their counter.

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/Physics.h"
#include "services/wallet/Currency.h"

class Pickup;

class CurrencyPickuper : public engine::Component {
public:
    int playerID = 0;
    float sphereCastRadius = 0.5f;
    int32_t castMask = 0;
    engine::Vec3 sphereCastCenterStart{0.f};
    engine::Vec3 sphereCastCenterEnd{0.f};
    float maxZDistance = 0.f;
    static constexpr float kMinSweep = 0.01f;

    static inline std::function<bool(engine::GameObject*, Pickup*)> canPickupImplementation;
    static inline std::function<int(int)> quantityModifierImplementation;

    static bool Pickup(engine::GameObject* collector, ::Pickup* pickup);
    static bool Pickup(engine::GameObject* object, Currency currency, int quantity);

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    engine::Vec3 LastPosition() const { return lastPosition; }

private:
    static bool CounterFull(Currency c);
    void Sweep(const engine::Vec3& from, const engine::Vec3& to, float d);
    engine::Vec3 lastPosition{0.f};
    std::array<engine::RaycastHit, 128> tempResults{};
};
