#pragma once
// The emoji that rates a finished step: a random face and a random word, gone after two seconds.

#include <string>

#include "engine/core/Object.h"
#include "ui/EndPopupBase.h"

namespace engine::ui {
class CanvasGroup;
class RawImage;
}  // namespace engine::ui

class EndEmojiPopup : public EndPopupBase {
public:
    static constexpr int kEmojiCount = 10;
    static constexpr int kWordCount = 11;

    engine::Ref<engine::ui::CanvasGroup> mCanvasGroup;
    engine::Ref<engine::ui::RawImage> emojiImage;
    engine::Ref<engine::ui::RawImage> emojiImage2;

    EndEmojiPopup() { autoDestroyTime = 2.f; }
    // Null (and an error) when the template is missing.
    static EndEmojiPopup* Create();
    // Picture paths of face n (1..10) and word m (1..11).
    static std::string EmojiPath(int n);
    static std::string WordPath(int m);
    int ShownEmoji() const { return emoji_; }
    int ShownWord() const { return word_; }

    void Start() override;

private:
    int emoji_ = 0;
    int word_ = 0;
};
