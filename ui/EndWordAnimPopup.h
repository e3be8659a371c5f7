#pragma once
// The animated word that praises a finished step.

#include "engine/core/Object.h"
#include "ui/EndPopupBase.h"

namespace engine::ui {
class RawImage;
}

class EndWordAnimPopup : public EndPopupBase {
public:
    engine::Ref<engine::ui::RawImage> emojiImage2;

    EndWordAnimPopup() { autoDestroyTime = 3.f; }
    // Null (and an error) when the template is missing.
    static EndWordAnimPopup* Create();
    int ShownWord() const { return word_; }

    void Start() override;

private:
    int word_ = 0;
};
