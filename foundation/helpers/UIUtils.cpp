/*
 * Offers interface helpers: searches by name, number text, pointer and touch queries, transform
 * resetting and texture scaling. Both searches share one recursive template and differ only in the
 * name test they pass in.
 */
#include "foundation/helpers/UIUtils.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Format.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "foundation/core/FoundationLog.h"

namespace {

// Goes depth first through the descendants, inactive ones included, and never tests go itself.
template <class Match>
engine::GameObject* Search(engine::GameObject* go, const Match& match) {
    for (engine::Transform* child : go->GetTransform()->Children()) {
        engine::GameObject* c = child->GetGameObject();
        if (match(c->GetName())) return c;
        if (engine::GameObject* found = Search(c, match)) return found;
    }
    return nullptr;
}

}  // namespace

engine::GameObject* UIUtils::FindInChildren(engine::GameObject* go, const std::string& name) {
    if (!engine::IsAlive(go)) return nullptr;
    return Search(go, [&](const std::string& n) { return n == name; });
}

engine::GameObject* UIUtils::FindInChilderWithEnd(engine::GameObject* go, const std::string& suffix) {
    if (!engine::IsAlive(go)) return nullptr;
    return Search(go, [&](const std::string& n) {
        // The length check must come first, as the subtraction is unsigned and would wrap for a
        // name shorter than the suffix.
        return n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

std::string UIUtils::GetNumValueStr(long long value) {
    // The n0 format groups digits and shows no decimals, so 1234567 becomes 1,234,567 where the
    // comma is the separator.
    return engine::Format::CSharp("{0:n0}", value);
}

bool UIUtils::IsPointerOverUIObject(const engine::Vec2& screenPoint) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (events == nullptr) {
        Ostrel::Core::LogError(engine::Format::CSharp("IsPointerOverUIObject {0} : ", "no event system"));
        return false;
    }
    return !events->RaycastAll(screenPoint).empty();
}

int UIUtils::GetInputCount() {
    return engine::Input::TouchCount();
}

void UIUtils::ResetTransform(engine::GameObject* go, engine::Transform* parent) {
    if (!engine::IsAlive(go)) return;
    engine::Transform* t = go->GetTransform();
    // The parent is set first because local position and scale are relative to it. Rotation is set
    // in world space, so a turned parent does not tilt the object.
    t->SetParent(parent, true);
    t->SetLocalPosition(engine::Vec3(0.f));
    t->SetRotation(engine::Quat(1, 0, 0, 0));
    t->SetLocalScale(engine::Vec3(1.f));
}

std::unique_ptr<engine::Texture2D> UIUtils::ScaleTexture(const engine::Texture2D* source, int width,
                                                         int height) {
    if (source == nullptr || width <= 0 || height <= 0) return nullptr;
    auto result = std::make_unique<engine::Texture2D>(width, height, source->GetFormat(), false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing by the full size starts sampling at 0 and stops short of 1: a width of 4
            // samples at 0, 0.25, 0.5 and 0.75.
            result->SetPixel(x, y,
                             source->GetPixelBilinear(static_cast<float>(x) / static_cast<float>(width),
                                                      static_cast<float>(y) / static_cast<float>(height)));
        }
    }
    // Applied once after all the pixels are written, not per pixel. The caller owns the returned
    // texture.
    result->Apply();
    return result;
}
