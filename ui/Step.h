#pragma once
// One icon of the in-level step bar: validated, active or coming.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Texture2D;
namespace ui {
class RawImage;
}
}  // namespace engine

// Our content has no sprite sheets: each state is a texture shown by the icon's raw image.
class Step : public engine::Component {
public:
    enum class State { Validated = 0, Active = 1, Coming = 2 };

    engine::Ref<engine::ui::RawImage> image;
    engine::Ref<engine::Texture2D> validatedSprite;
    engine::Ref<engine::Texture2D> activeSprite;
    engine::Ref<engine::Texture2D> comingSprite;

    void SetState(State state);
    State GetState() const { return state_; }

private:
    State state_ = State::Coming;
};
