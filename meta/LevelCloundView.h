#pragma once
// The cloud over the far end of the level map: a video opens it early, and it parts with its own show.

#include <functional>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

class OstrelButton;
class LevelMainUIView;

class LevelCloundView : public engine::Component {
public:
    static inline bool isAutoUnlock = false;

    engine::Ref<OstrelButton> rvButton;
    // Length of the parting show, in seconds.
    float closeDuration = 1.f;
    std::function<void()> OnSetCloundPos;
    std::function<void()> OnMainLevelUIMove;
    engine::Ref<LevelMainUIView> map;

    static LevelCloundView* Create(engine::Transform* parent, std::function<void()> onCallBack);
    void Start() override;
    void OnDestroy() override;
    void OnClickRVButton();
    engine::Coroutine PlayAni();
    void PlayCloseClound();
};
