#pragma once
// The sticker selection: which placed sticker the handle works on, and the draw order handed out.

#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class DecalProjector;
}

class StickerConfig {
public:
    static inline int HandleCount = 0;
    static inline int RenderQueue = 2015;
    static inline engine::Vec3 originalSize{0, 0, 0};
    static inline engine::Event<> OnSelectStickChange;

    static engine::DecalProjector* CurSelectStick();
    // A newly selected sticker draws above all others.
    static void SetCurSelectStick(engine::DecalProjector* value);
    static void Reset();

private:
    static inline engine::Ref<engine::DecalProjector> m_curSelelct;
};
