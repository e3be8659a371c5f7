/*
 * Shows the stored picture and stars of one level and passes that level's number to OnPlay when
 * the play button is tapped. InitWith and enabling the object both lead to RefreshUI, which loads
 * through PolaroidsManager, and disabling the object drops the texture again.
 */
#include "ui/PolaroidWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/PolaroidsManager.h"

void PolaroidWidget::Awake() {
    if (engine::ui::Button* b = playButton.Get()) b->onClick.Add(this, &PolaroidWidget::OnTapPlay);
}

void PolaroidWidget::OnDisable() {
    // The album is rebuilt each time it opens; a hidden photo holds no picture.
    ReleasePicture();
}

void PolaroidWidget::ReleasePicture() {
    if (engine::ui::RawImage* img = polaroid.Get()) img->SetTexture(static_cast<engine::Texture*>(nullptr));
}

void PolaroidWidget::InitWith(int lvl) {
    level = lvl;
    RefreshUI();
}

void PolaroidWidget::RefreshUI() {
    engine::ui::RawImage* img = polaroid.Get();
    // A level of -1 means InitWith has not run yet, so enabling a new widget loads nothing.
    if (level == -1 || !img) return;
    ReleasePicture();
    int count = 0;
    // A missing picture leaves an empty frame with the stored stars.
    std::shared_ptr<engine::Texture> picture = PolaroidsManager::LoadPolaroid(level, count);
    if (engine::GameObject* e = emptyPhoto.Get()) e->SetActive(!picture);
    img->SetTexture(std::move(picture));
    // With a count of 2, the objects at index 0 and 1 are shown and the later ones hidden.
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::GameObject* s = stars[i].Get()) s->SetActive(static_cast<int>(i) < count);
}

void PolaroidWidget::OnTapPlay() {
    if (OnPlay.HasSubscribers()) OnPlay.Invoke(level);
}

ENGINE_TYPE(PolaroidWidget, "PolaroidWidget", engine::Component) {
    t.Field("stars", &PolaroidWidget::stars);
    t.Field("polaroid", &PolaroidWidget::polaroid);
    t.Field("playButton", &PolaroidWidget::playButton);
    t.Field("emptyPhoto", &PolaroidWidget::emptyPhoto);
    t.Field("level", &PolaroidWidget::level);
    t.Method("OnTapPlay", &PolaroidWidget::OnTapPlay);
}
