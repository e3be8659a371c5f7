#pragma once
// The photo album's list: one photo per earlier level that has one, in level order, made a frame apart so
// opening the album spreads the reading of the pictures.

#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

class PolaroidWidget;
namespace engine::ui {
class ScrollRect;
}

class PolaroidsFiller : public engine::Component {
public:
    // The album is complete.
    static inline engine::Event<PolaroidsFiller*> OnGlobalFilled;

    bool autoFill = true;
    engine::Ref<PolaroidWidget> widgetTemplate;
    int widgetsFillFrameWait = 1;
    engine::Vec3 widgetsScale{1.f, 1.f, 1.f};
    std::vector<engine::Ref<PolaroidWidget>> widgets;

    PolaroidsFiller() { widgets.reserve(256); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Clear(); }

    void Fill();
    void Clear();
    bool IsFilling() const { return filling_.IsRunning(); }

private:
    engine::Coroutine FillCR();
    void ScrollToTop();

    engine::Ref<engine::ui::ScrollRect> scrollView_;
    engine::CoroutineHandle filling_;
};
