/*
 * Puts one picture and one border colour on whichever display parts are assigned, UI images or
 * renderers. Each part is optional and is skipped when missing.
 */
#include "game/stage/Portrait.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

namespace Game {

void Portrait::InitWith(engine::Texture2D* texture, const engine::Color& borderColor) {
    engine::ui::RawImage* raw = rawImage.Get();
    // With neither a raw image nor a texture the whole object is hidden. With a raw image but no
    // texture only the picture is hidden, and the border is still coloured.
    if (!raw && !texture) {
        GetGameObject()->SetActive(false);
        return;
    }
    if (engine::Renderer* r = image.Get())
        if (engine::Material* m = r->GetMaterial()) m->SetTexture(portraitMaterialTexture, texture);
    if (raw) {
        raw->SetTexture(texture);
        raw->GetGameObject()->SetActive(texture != nullptr);
    }
    if (engine::ui::Image* b = borderImage.Get()) b->SetColor(borderColor);
    if (!border.empty() && border.front().Get()) {
        // Sharing one material lets a single colour change reach the whole border, which is why
        // the first entry must be set for the list to be coloured.
        engine::Material* shared = border.front()->GetMaterial();
        if (shared) {
            shared->SetColor(portraitMaterialColor, borderColor);
            // The first renderer owns the copy; the others borrow it.
            for (size_t i = 1; i < border.size(); ++i)
                if (engine::Renderer* r = border[i].Get()) r->SetSharedMaterial(shared);
        }
    }
}

}  // namespace Game

ENGINE_TYPE(Game::Portrait, "Game.Portrait", engine::Component) {
    using P = Game::Portrait;
    t.Field("rawImage", &P::rawImage)
        .Field("borderImage", &P::borderImage)
        .Field("image", &P::image)
        .Field("border", &P::border)
        .Field("portraitMaterialTexture", &P::portraitMaterialTexture)
        .Field("portraitMaterialColor", &P::portraitMaterialColor);
}
