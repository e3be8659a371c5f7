#pragma once
// A picture of the wanted piece; those on the notepad carry a raw image.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

class Portrait : public engine::Component {
public:
    bool notepad = false;
    bool HasRawImage() const { return notepad; }
    void InitWith(engine::Texture2D* texture, const engine::Color& border) {
        texture_ = texture;
        border_ = border;
    }
    engine::Texture2D* GetTexture() const { return texture_.Get(); }

private:
    engine::Ref<engine::Texture2D> texture_;
    engine::Color border_{0, 0, 0, 0};
};
