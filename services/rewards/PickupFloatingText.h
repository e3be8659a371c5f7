#pragma once
// Shows the amount of each pickup its counter takes as a floating text.

#include <string>

#include "engine/core/Component.h"

class CurrencyCounter;

class PickupFloatingText : public engine::Component {
public:
    engine::Ref<CurrencyCounter> currencyCounter;
    int floatingTextIndex = 0;
    std::string formatting = "pickedupformatting";

    void Start() override;
};
