#pragma once
// A 3D currency object in a scene, worth `quantity` of its currency once a collector reaches it.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/wallet/Currency.h"

class Pickup : public engine::Component {
public:
    Currency currency = Currency::Coin;
    int quantity = 1;
    static inline engine::Event<Pickup*, engine::GameObject*> OnPickedUp;
    static inline int numActivePickups = 0;

    void OnEnable() override { ++numActivePickups; }
    void OnDisable() override { --numActivePickups; }
    // Reported once: the first report disables the component.
    void PickedUp(engine::GameObject* collector);
};
