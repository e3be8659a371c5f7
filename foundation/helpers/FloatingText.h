#pragma once
// Short texts that rise from a point and fade, drawn from pooled objects, one pool per style.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "foundation/helpers/FloatingTextComponent.h"
#include "foundation/helpers/ScriptableTextTypeList.h"

namespace engine {
class Camera;
}  // namespace engine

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
