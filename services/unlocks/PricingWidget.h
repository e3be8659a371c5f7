/*
 * Declares a component that redraws through RefreshUI each time it is enabled, with its groups,
 * sprites, particles and text held as engine references.
 */
#pragma once
// The price badge of an item widget: a video, a coin amount or "free".

#include <string>

#include "engine/core/Component.h"

namespace engine {
// Forward declarations are enough for the references below, so including this header does not pull
// in the full sprite, particle and text types.
class Sprite;
class ParticleSystem;
namespace ui {
class Text;
}
}  // namespace engine

class PricingWidget : public engine::Component {
public:
    engine::Ref<engine::GameObject> rewardedVideoGroup;
    engine::Ref<engine::Sprite> NormalRV;
    engine::Ref<engine::Sprite> AbTest1RV;
    engine::Ref<engine::GameObject> AB2RV;
    engine::Ref<engine::GameObject> coinsGroup;
    engine::Ref<engine::GameObject> free;
    engine::Ref<engine::ParticleSystem> coinParticle;
    engine::Ref<engine::ui::Text> quantity;
    std::string quantityFormatting = "priceformatting";
    std::string id;

    void OnEnable() override { RefreshUI(); }
    void InitWith(const std::string& itemId);
    void RefreshUI();
    void UIABTestInit();
    void playCoinParticle();
};
