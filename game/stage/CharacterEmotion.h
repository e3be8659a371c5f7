#pragma once
// The speech and emotion bubble over a customer's head.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Game {

class CharacterEmotion : public engine::Component {
public:
    enum class Type { None = 0, Idle = 1, Happy = 2, Neutral = 3, Unhappy = 4, Text = 5 };
    struct Emotion {
        Type type = Type::None;
        std::vector<engine::Ref<engine::Sprite>> emotions;
        // Shared by every bubble, so consecutive bubbles cycle through the sprites from a random start.
        static inline int emotionIndex = -1;
        void AssignTo(engine::ui::Image* image) const;
    };

    engine::Ref<engine::GameObject> emotionImageGroup;
    engine::Ref<engine::ui::Image> emotionImage;
    engine::Ref<engine::GameObject> emotionTextGroup;
    engine::Ref<engine::ui::Text> emotionText;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::GameObject> RepairSculptures_flag;
    std::vector<Emotion> emotions;
    Type currentEmotion = Type::None;
    std::string currentEmotionText;

    void OnEnable() override;
    void Update() override;
    void RefreshUI();

private:
    Type lastEmotion = Type::None;
};

}  // namespace Game
