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

using engine::Vec2;
using engine::Vec3;

Vec3 ScriptableText::_screenPosition() const {
    return Vec3(xAxis * static_cast<float>(engine::Screen::Width()),
                yAxis * static_cast<float>(engine::Screen::Height()), 0.f);
}

std::string ScriptableTextTypeList::GetName(int index) const {
    if (index < 0 || index >= listSize()) return std::string();
    return scriptableText[static_cast<size_t>(index)].textTypeName;
}

// --- FloatingTextComponent
// -----------------------------------------------------------------------------------

void FloatingTextComponent::OnEnable() {
    if (!text) text = GetComponentInChildren<engine::ui::Text>(true);
    if (!icon) icon = GetComponentInChildren<engine::ui::Image>(true);
    if (!outline) outline = GetComponentInChildren<engine::ui::Outline>(true);
    if (!rectTransform) rectTransform = GetComponent<engine::ui::RectTransform>();
}

void FloatingTextComponent::Initialize(const ScriptableText& style, const Vec3& position,
                                       const std::string& message, engine::Camera* camera) {
    OnEnable();
    if (engine::ui::Outline* o = outline.Get()) {
        o->SetEnabled(style.useOutline);
        if (style.useOutline) {
            o->effectColor = style.outlineColor;
            o->effectDistance = style.outlineEffectDistance;
        }
    }
    cam = camera;
    engine::ui::Text* t = text.Get();
    if (t != nullptr && style.font) t->SetFont(style.font.Get());
    if (engine::ui::Image* i = icon.Get()) {
        i->SetEnabled(style.useIcon);
        if (style.useIcon) {
            if (auto* rt = i->GetGameObject()->GetComponent<engine::ui::RectTransform>()) {
                rt->SetAnchoredPosition(style.iconPosition);
                rt->SetSizeDelta(style.iconSize);
            }
            i->SetSprite(style.icon.Get());
        }
    }
    fontSize = static_cast<float>(style.fontSize);
    amount = fontSize + static_cast<float>(style.increaseAmount);
    if (t != nullptr) t->SetFontSize(style.fontSize);
    colorGradient = style.colorGradient;
    animCurveX = style.animCurveX;
    animCurveY = style.animCurveY;
    fontSizeAnimCurve = style.fontSizeAnimation;
    // A curve without keys adds no length (it reads 0).
    animDuration = std::max(animCurveX.LastKeyTime(), animCurveY.LastKeyTime());
    startPosition = style.onScreen ? style._screenPosition() : position;
    onScreen = style.onScreen;
    animationDirection = style.animationDirection;
    if (t != nullptr) t->SetText(message);
    GetGameObject()->SetActive(true);
    StopAllCoroutines();
    StartCoroutine(AnimateCR());
}

engine::Coroutine FloatingTextComponent::AnimateCR() {
    if (!cam) cam = engine::Camera::Main();
    float timer = 0.f;
    engine::Color iconColor(1, 1, 1, 1);
    if (engine::ui::Image* i = icon.Get()) iconColor = i->GetColor();
    double last = engine::Time::RealtimeSinceStartupAsDouble();
    while (timer < animDuration) {
        engine::Camera* camera = cam.Get();
        if (!onScreen && camera == nullptr) co_return;  // the camera is gone: stop where it is
        const float x = animCurveX.Evaluate(timer);
        const float y = animCurveY.Evaluate(timer);
        engine::ui::Text* t = text.Get();
        if (t != nullptr && amount != 0.f) {
            t->SetFontSize(static_cast<int>(
                fontSize + engine::Mathf::Clamp01(fontSizeAnimCurve.Evaluate(timer)) * (amount - fontSize)));
        }
        const engine::Color c = colorGradient.Evaluate(timer);
        if (t != nullptr) t->SetColor(c);
        if (engine::ui::Image* i = icon.Get())
            i->SetColor(engine::Color(iconColor.r, iconColor.g, iconColor.b, c.a));
        const Vec3 screen = onScreen ? startPosition : camera->WorldToScreenPoint(startPosition);
        // Behind the camera this frame (not last frame's depth: a reused object would vanish at once).
        if (screen.z < 0.f) {
            GetGameObject()->SetActive(false);
            co_return;
        }
        GetTransform()->SetPosition(screen);
        if (t != nullptr) {
            t->GetTransform()->SetLocalPosition(Vec3(engine::Mathf::Clamp01(x) * animationDirection.x,
                                                     engine::Mathf::Clamp01(y) * animationDirection.y, 0.f));
            t->SetEnabled(true);
        }
        co_await engine::NextFrame();
        const double now = engine::Time::RealtimeSinceStartupAsDouble();
        timer += static_cast<float>(now - last);
        last = now;
    }
    if (engine::ui::Text* t = text.Get()) {
        t->SetEnabled(false);
        t->GetTransform()->SetLocalPosition(Vec3(0.f));
    }
    GetGameObject()->SetActive(false);
}

// --- FloatingText
// --------------------------------------------------------------------------------------------

void FloatingText::Start() {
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
    pool.gameObject.push_back(copy);
    pool.component.push_back(c);
    return c;
}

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
    const float x = position.x + style.offset.x + rng.Range(style.min.x, style.max.x);
    const float y = position.y + style.offset.y + rng.Range(style.min.y, style.max.y);
    c->Initialize(style, Vec3(x, y, position.z), message, targetCamera.Get());
}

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

ENGINE_STRUCT(ScriptableText, "ScriptableText") {
    t.Field("textTypeName", &ScriptableText::textTypeName);
    t.Field("useIcon", &ScriptableText::useIcon);
    t.Field("icon", &ScriptableText::icon);
    t.Field("iconPosition", &ScriptableText::iconPosition);
    t.Field("iconSize", &ScriptableText::iconSize);
    t.Field("offset", &ScriptableText::offset);
    t.Field("min", &ScriptableText::min);
    t.Field("max", &ScriptableText::max);
    t.Field("onScreen", &ScriptableText::onScreen);
    t.Field("xAxis", &ScriptableText::xAxis);
    t.Field("yAxis", &ScriptableText::yAxis);
    t.Field("animationDirection", &ScriptableText::animationDirection);
    t.Field("animCurveX", &ScriptableText::animCurveX);
    t.Field("animCurveY", &ScriptableText::animCurveY);
    t.Field("font", &ScriptableText::font);
    t.Field("fontSize", &ScriptableText::fontSize);
    t.Field("increaseAmount", &ScriptableText::increaseAmount);
    t.Field("fontSizeAnimation", &ScriptableText::fontSizeAnimation);
    t.Field("fontAnimLength", &ScriptableText::fontAnimLength);
    t.Field("colorGradient", &ScriptableText::colorGradient);
    t.Field("useOutline", &ScriptableText::useOutline);
    t.Field("outlineColor", &ScriptableText::outlineColor);
    t.Field("outlineEffectDistance", &ScriptableText::outlineEffectDistance);
}
ENGINE_TYPE(ScriptableTextTypeList, "ScriptableTextTypeList", engine::DataAsset) {
    t.Field("scriptableText", &ScriptableTextTypeList::scriptableText);
}
ENGINE_TYPE(FloatingTextComponent, "FloatingTextComponent", engine::Component) {
    t.Field("text", &FloatingTextComponent::text);
    t.Field("icon", &FloatingTextComponent::icon);
    t.Field("outline", &FloatingTextComponent::outline);
}
ENGINE_TYPE(FloatingText, "FloatingText", engine::Component) {
    t.Field("targetCamera", &FloatingText::targetCamera);
    t.Field("poolSize", &FloatingText::poolSize);
    t.Field("objectToPool", &FloatingText::objectToPool);
    t.Field("textTypeList", &FloatingText::textTypeList);
}
