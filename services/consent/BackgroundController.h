#pragma once
// A backdrop under the banner advert, sized to the banner's height; one for the whole run.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::ui {
class RectTransform;
}

class BackgroundController : public engine::Component {
public:
    engine::Ref<engine::GameObject> backgroundImage;
    static inline engine::Ref<BackgroundController> Instance;
    static inline int backgroundLastHeight = 0;
    // Pixels the backdrop reaches past the banner.
    static constexpr int kMargin = 20;

    void Awake() override;
    void OnDestroy() override;
    void ShowBannersBackground(int adHeight);
    void Close();

private:
    engine::Ref<engine::ui::RectTransform> backgroundRect;
    engine::EventToken token_ = 0;
    bool owner_ = false;
};
