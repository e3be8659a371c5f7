#pragma once
// A small bar towards the next tool skin: one skin comes every third day, so each day fills a third.

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

class ToolSkinProgress : public engine::Component {
public:
    // Past this level day every skin has come.
    static constexpr int kLastDay = 22;
    engine::Ref<engine::ui::Image> mProgressImage;
    engine::Ref<engine::GameObject> mRoot;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Fills from where the day before left off to where this day stands.
    engine::Coroutine StartProgress();
    static void CalculateProgress(int day, float& current, float& target);
    // Whether the bar has a skin to count towards on that level day.
    static bool Shows(int day);

private:
    void SetFill(float f);
    engine::CoroutineHandle running_;
};
