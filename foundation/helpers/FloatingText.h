#pragma once
// Short texts that rise from a point and fade, drawn from pooled objects, one pool per style.

#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Types.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
namespace ui {
class Text;
class Image;
class Outline;
class RectTransform;
class Font;
}  // namespace ui
}  // namespace engine

// One style of floating text.
struct ScriptableText {
    std::string textTypeName;
    bool useIcon = false;
    engine::Ref<engine::Sprite> icon;
    engine::Vec2 iconPosition{0.f, 0.f};
    engine::Vec2 iconSize{100.f, 100.f};
    engine::Vec2 offset{0.f, 0.f};
    engine::Vec2 min{0.f, 0.f};
    engine::Vec2 max{0.f, 0.f};
    bool onScreen = false;
    float xAxis = 0.5f;
    float yAxis = 0.5f;
    engine::Vec2 animationDirection{0.f, 0.f};
    engine::AnimationCurve animCurveX = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve animCurveY = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::ui::Font> font;
    int fontSize = 20;
    int increaseAmount = 10;
    engine::AnimationCurve fontSizeAnimation = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float fontAnimLength = 0.f;
    engine::Gradient colorGradient;
    bool useOutline = false;
    engine::Color outlineColor{0, 0, 0, 1};
    engine::Vec2 outlineEffectDistance{1.f, -1.f};

    // (xAxis x screen width, yAxis x screen height, 0).
    engine::Vec3 _screenPosition() const;
};

class ScriptableTextTypeList : public engine::DataAsset {
public:
    std::vector<ScriptableText> scriptableText;
    int listSize() const { return static_cast<int>(scriptableText.size()); }
    std::string GetName(int index) const;
};

class FloatingTextComponent : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    float amount = 0.f;
    float fontSize = 0.f;
    engine::Vec3 startPosition{0.f};
    engine::AnimationCurve animCurveX, animCurveY, fontSizeAnimCurve;
    float animDuration = 0.f;
    engine::Gradient colorGradient;
    engine::Ref<engine::ui::Outline> outline;
    engine::Ref<engine::Camera> cam;
    engine::Vec2 animationDirection{0.f};
    bool onScreen = false;

    void Initialize(const ScriptableText& style, const engine::Vec3& position, const std::string& message,
                    engine::Camera* camera);
    void OnEnable() override;

private:
    engine::Coroutine AnimateCR();
};

class FloatingText : public engine::Component {
public:
    struct ObjectPool {
        engine::Ref<engine::Transform> poolHolder;
        std::vector<engine::Ref<engine::GameObject>> gameObject;
        std::vector<engine::Ref<FloatingTextComponent>> component;
    };

    static inline engine::Ref<FloatingText> instance;

    engine::Ref<engine::Camera> targetCamera;
    int poolSize = 0;
    engine::Ref<engine::GameObject> objectToPool;
    engine::Ref<ScriptableTextTypeList> textTypeList;
    std::vector<ObjectPool> objectPool;

    void Start() override;
    // Shows the message in the style's pooled object at the position plus the style's offset and jitter.
    void InitializeScriptableText(int styleIndex, const engine::Vec3& position, const std::string& message);
    void DisableAll();
    bool isShowingAnything() const;

private:
    FloatingTextComponent* Take(int styleIndex);
    FloatingTextComponent* AddToPool(ObjectPool& pool);
};
