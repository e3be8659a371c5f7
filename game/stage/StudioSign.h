#pragma once
// A sign of the studio: the to-do board, the customer's bubble. Signs are world-space canvases, drawn after
// the 3D pass with no depth test, so a stage brought in front of the studio (the auction, a close-up on the
// piece) would have them standing over it. While any cover is up they are not drawn.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::ui {
class Canvas;
}

namespace Game {

class StudioSign : public engine::Component {
public:
    // Puts up or takes down one owner's cover; the signs come back once no cover is left.
    static void Cover(const void* owner, bool on);
    static bool IsCovered();
    // Raised when the first cover goes up (true) and when the last comes down (false).
    static inline engine::Event<bool> OnCoveredChanged;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool covered);
    static std::vector<const void*>& Covers();
    // The canvases this sign switched off, and only those, are switched on again.
    std::vector<engine::Ref<engine::ui::Canvas>> hidden;
    engine::EventToken token = 0;
};

}  // namespace Game
