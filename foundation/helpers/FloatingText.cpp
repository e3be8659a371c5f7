/*
 * Shows short messages by reusing inactive copies of one template object. Start builds one pool
 * for each style in the list, in list order, so a style index also selects its pool.
 * InitializeScriptableText takes a free copy from that pool, works out a jittered position and
 * hands the style and message to the copy's component, which animates it and switches the object
 * off at the end of a full run. An inactive object is what marks a copy as free, so no separate
 * list of free copies is kept.
 */
#include "foundation/helpers/FloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/RandomSource.h"

using engine::Vec3;

void FloatingText::Start() {
    // The first live component keeps the shared reference; later ones leave it alone.
    if (!instance) instance = this;
    ScriptableTextTypeList* list = textTypeList.Get();
    if (list == nullptr) {
        Ostrel::Core::LogError("FloatingText->Start: no text type list");
        return;
    }
    objectPool.clear();
    for (int i = 0; i < list->listSize(); ++i) {
        engine::GameObject* holder = engine::GameObject::Create(list->GetName(i) + "Parent");
        holder->AddComponent<engine::ui::RectTransform>();
        holder->GetTransform()->SetParent(GetTransform(), true);
        // Set after parenting, because keeping the world placement can change the local scale.
        holder->GetTransform()->SetLocalScale(Vec3(1.f));
        ObjectPool pool;
        pool.poolHolder = holder->GetTransform();
        objectPool.push_back(std::move(pool));
        for (int k = 0; k < poolSize; ++k)
            AddToPool(objectPool.back());
    }
}

FloatingTextComponent* FloatingText::AddToPool(ObjectPool& pool) {
    const engine::GameObject* templ = objectToPool.Get();
    if (templ == nullptr || !pool.poolHolder) return nullptr;
    engine::GameObject* copy = engine::Instantiate(templ, pool.poolHolder.Get(), false);
    if (copy == nullptr) return nullptr;
    copy->SetActive(false);
    FloatingTextComponent* c = copy->GetComponent<FloatingTextComponent>();
    if (c == nullptr) c = copy->AddComponent<FloatingTextComponent>();
    // The two vectors must grow together, as Take uses one index for both.
    pool.gameObject.push_back(copy);
    pool.component.push_back(c);
    return c;
}

// Hands out the first inactive copy, switched on. When all are busy the pool grows by one and
// stays that size: with poolSize 2, a third message at the same time creates a third copy.
FloatingTextComponent* FloatingText::Take(int styleIndex) {
    if (styleIndex < 0 || styleIndex >= static_cast<int>(objectPool.size())) {
        Ostrel::Core::LogError("FloatingText->InitializeScriptableText: no style " +
                               std::to_string(styleIndex));
        return nullptr;
    }
    ObjectPool& pool = objectPool[static_cast<size_t>(styleIndex)];
    for (size_t i = 0; i < pool.gameObject.size(); ++i) {
        engine::GameObject* go = pool.gameObject[i].Get();
        if (go != nullptr && !go->IsActiveInHierarchy()) {
            go->SetActive(true);
            return pool.component[i].Get();
        }
    }
    FloatingTextComponent* added = AddToPool(pool);
    if (added != nullptr) added->GetGameObject()->SetActive(true);
    return added;
}

void FloatingText::InitializeScriptableText(int styleIndex, const Vec3& position,
                                            const std::string& message) {
    ScriptableTextTypeList* list = textTypeList.Get();
    FloatingTextComponent* c = list ? Take(styleIndex) : nullptr;
    if (c == nullptr) return;
    const ScriptableText& style = list->scriptableText[static_cast<size_t>(styleIndex)];
    auto& rng = Ostrel::Core::SharedRandom();
    // With position 100, offset 5 and a range of -2 to 2, x lands between 103 and 107.
    const float x = position.x + style.offset.x + rng.Range(style.min.x, style.max.x);
    const float y = position.y + style.offset.y + rng.Range(style.min.y, style.max.y);
    c->Initialize(style, Vec3(x, y, position.z), message, targetCamera.Get());
}

// Switching a copy off also makes it free for Take again.
void FloatingText::DisableAll() {
    for (auto& pool : objectPool) {
        for (auto& go : pool.gameObject) {
            if (engine::GameObject* g = go.Get()) g->SetActive(false);
        }
    }
}

bool FloatingText::isShowingAnything() const {
    for (const auto& pool : objectPool) {
        for (const auto& go : pool.gameObject) {
            if (const engine::GameObject* g = go.Get(); g != nullptr && g->IsActiveInHierarchy()) return true;
        }
    }
    return false;
}

ENGINE_TYPE(FloatingText, "FloatingText", engine::Component) {
    t.Field("targetCamera", &FloatingText::targetCamera);
    t.Field("poolSize", &FloatingText::poolSize);
    t.Field("objectToPool", &FloatingText::objectToPool);
    t.Field("textTypeList", &FloatingText::textTypeList);
}
