/*
 * Enabling the component announces its location through OnShow, while the static Click reports a
 * placement through OnClicked without needing an instance, as VantorAdHandler does for rewarded
 * requests.
 */
#pragma once
// Marks where a rewarded-video offer shows in a screen.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class RVLocation : public engine::Component {
public:
    std::string location;
    static inline engine::Event<std::string> OnShow;
    static inline engine::Event<std::string> OnClicked;

    static void Click(const std::string& where) {
        if (OnClicked.HasSubscribers()) OnClicked.Invoke(where);
    }
    void OnEnable() override {
        if (OnShow.HasSubscribers()) OnShow.Invoke(location);
    }
};
