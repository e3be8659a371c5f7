/*
 * Remembers an icon's state and puts the matching texture on its raw image; the textures come from
 * the fields registered for reflection.
 */
#include "ui/Step.h"

#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

void Step::SetState(State state) {
    state_ = state;
    engine::ui::RawImage* img = image.Get();
    // The state is stored before this return, so GetState is right even without an image.
    if (!img) return;
    engine::Texture2D* t = state == State::Active   ? activeSprite.Get()
                           : state == State::Coming ? comingSprite.Get()
                                                    : validatedSprite.Get();
    img->SetTexture(t);
}

ENGINE_ENUM(Step::State, "Step.State", {"Validated", 0}, {"Active", 1}, {"Coming", 2});

ENGINE_TYPE(Step, "Step", engine::Component) {
    t.Field("image", &Step::image);
    t.Field("validatedSprite", &Step::validatedSprite);
    t.Field("activeSprite", &Step::activeSprite);
    t.Field("comingSprite", &Step::comingSprite);
}
