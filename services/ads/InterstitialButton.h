#pragma once
// A button whose tap is an interstitial opportunity.

#include <string>

#include "engine/core/Component.h"

class InterstitialButton : public engine::Component {
public:
    std::string opportunityName;  // empty: the object's name

    void Awake() override;
    void OnTap();
};
