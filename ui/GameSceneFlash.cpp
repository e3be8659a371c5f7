/*
 * Fades a white image in and out, then deactivates its own object. Enabling starts the flash with
 * cubic easing and Show restarts it with linear easing; both go through Flash, whose completed
 * sequence calls Close. OnEnable also schedules Close after 1 s, the length of the two 0.5 s fades
 * together.
 */
#include "ui/GameSceneFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"

void GameSceneFlash::OnEnable() {
    // The delayed close also ends a flash whose fades were cut short.
    CancelInvoke("Close");
    Invoke("Close", kCloseSeconds);
    Flash(engine::Ease::InCubic, engine::Ease::OutCubic);
}

void GameSceneFlash::Show() {
    Flash(engine::Ease::Linear, engine::Ease::Linear);
}

void GameSceneFlash::Flash(engine::Ease in, engine::Ease out) {
    engine::ui::Image* img = flashImage.Get();
    if (!img) return;
    // Stops a flash still running, whose fades would otherwise compete with the new ones for the
    // image's alpha.
    engine::Tweens::Kill(img);
    img->SetColor(engine::Color(1.f, 1.f, 1.f, 0.f));
    engine::Sequence s = engine::Sequence::Create();
    s.Append(engine::ui::DOFade(img, 1.f, kFadeSeconds).SetEase(in));
    s.Append(engine::ui::DOFade(img, 0.f, kFadeSeconds).SetEase(out));
    s.SetTarget(img);
    s.OnComplete([self = engine::Ref<GameSceneFlash>(this)] {
        if (GameSceneFlash* f = self.Get()) f->Close();
    });
}

void GameSceneFlash::Close() {
    GetGameObject()->SetActive(false);
}

ENGINE_TYPE(GameSceneFlash, "GameSceneFlash", engine::Component) {
    t.Field("flashImage", &GameSceneFlash::flashImage);
    t.Method("Close", &GameSceneFlash::Close);
    t.Method("Show", &GameSceneFlash::Show);
}
