/*
 * Shows a level's picture at a given position, springs it up to full size and raises an event for
 * the map's view.
 */
#include "meta/LevelUnlockPop.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "meta/LevelMainUIView.h"
#include "ui/UiTemplates.h"

LevelUnlockPop* LevelUnlockPop::Create() {
    return UiTemplates::CreateWith<LevelUnlockPop>("LevelUnlockPop");
}

void LevelUnlockPop::ShowUI(engine::Texture* iconSprite, engine::Vec3 position) {
    if (engine::ui::RawImage* i = levelIcon.Get()) i->SetTexture(iconSprite);
    if (engine::Transform* r = rootTran.Get()) {
        UiTemplates::SetPosition(r, position);
        // The small start size gives the tween room to grow; OutBack carries it a little past 1
        // before it settles.
        r->SetLocalScale(engine::Vec3(0.3f));
        engine::DOScale(r, 1.f, 0.45f).SetEase(engine::Ease::OutBack);
    }
    // Raised as the tween starts, not when it ends.
    LevelMainUIView::Raise(LevelMainUIView::OnItemUnlockEffect);
}

ENGINE_TYPE(LevelUnlockPop, "Game.LevelUnlockPop", engine::Component) {
    t.Field("levelIcon", &LevelUnlockPop::levelIcon);
    t.Field("rootTran", &LevelUnlockPop::rootTran);
}
