#include "foundation/core/ObjectUtil.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace Ostrel::Core {

using engine::Transform;
using engine::Vec3;

namespace {
void SetWorld(Transform* t, int axis, float v, bool add) {
    if (t == nullptr) return;
    Vec3 p = t->GetPosition();
    p[axis] = add ? p[axis] + v : v;
    t->SetPosition(p);
}
void SetLocal(Transform* t, int axis, float v, bool add) {
    if (t == nullptr) return;
    Vec3 p = t->GetLocalPosition();
    p[axis] = add ? p[axis] + v : v;
    t->SetLocalPosition(p);
}
void SetLayerBelow(Transform* t, int layer) {
    for (Transform* child : t->Children()) {
        child->GetGameObject()->SetLayer(layer);
        SetLayerBelow(child, layer);
    }
}
}  // namespace

void TransformUtil::SetPosX(Transform* t, float v) {
    SetWorld(t, 0, v, false);
}
void TransformUtil::SetPosY(Transform* t, float v) {
    SetWorld(t, 1, v, false);
}
void TransformUtil::SetPosZ(Transform* t, float v) {
    SetWorld(t, 2, v, false);
}
void TransformUtil::SetLocalPosX(Transform* t, float v) {
    SetLocal(t, 0, v, false);
}
void TransformUtil::SetLocalPosY(Transform* t, float v) {
    SetLocal(t, 1, v, false);
}
void TransformUtil::SetLocalPosZ(Transform* t, float v) {
    SetLocal(t, 2, v, false);
}
void TransformUtil::AddPosX(Transform* t, float v) {
    SetWorld(t, 0, v, true);
}
void TransformUtil::AddPosY(Transform* t, float v) {
    SetWorld(t, 1, v, true);
}
void TransformUtil::AddPosZ(Transform* t, float v) {
    SetWorld(t, 2, v, true);
}
void TransformUtil::AddLocalPosX(Transform* t, float v) {
    SetLocal(t, 0, v, true);
}
void TransformUtil::AddLocalPosY(Transform* t, float v) {
    SetLocal(t, 1, v, true);
}
void TransformUtil::AddLocalPosZ(Transform* t, float v) {
    SetLocal(t, 2, v, true);
}

void TransformUtil::RemoveAllChildren(Transform* t) {
    if (t == nullptr) return;
    const std::vector<Transform*> children = t->Children();
    for (Transform* child : children)
        engine::Destroy(child->GetGameObject());
}

void TransformUtil::SetChildLayer(Transform* t, int layer) {
    if (t != nullptr) SetLayerBelow(t, layer);
}

void TransformUtil::SetSelfAndChildLayer(Transform* t, int layer) {
    if (t == nullptr) return;
    t->GetGameObject()->SetLayer(layer);
    SetLayerBelow(t, layer);
}

void TransformUtil::SetParent(Transform* t, Transform* parent, StayOption option) {
    if (t == nullptr) return;
    t->SetParent(parent, option == StayOption::World);
    if (option == StayOption::Reset) Reset(t);
}

void TransformUtil::Reset(Transform* t) {
    if (t == nullptr) return;
    t->SetLocalPosition(Vec3(0.f));
    t->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    t->SetLocalScale(Vec3(1.f));
}

engine::Component* ObjectUtil::GetOrAddComponent(engine::GameObject* go, std::string_view typeName) {
    if (go == nullptr) return nullptr;
    if (engine::Component* existing = go->GetComponent(typeName)) return existing;
    engine::Component* added = go->AddComponent(typeName);
    if (added == nullptr) {
        const engine::TypeInfo* info = engine::Reflection::FindType(typeName);
        LogError("ObjectUtil->GetOrAddComponent: can NOT add component [" +
                 (info ? info->name : std::string(typeName)) + "]");
    }
    return added;
}

engine::GameObject* ObjectUtil::LoadTemplate(std::string_view resourcePath) {
    if (resourcePath.empty()) return nullptr;
    return engine::Resources::Load<engine::GameObject>(resourcePath);
}

engine::GameObject* ObjectUtil::Instantiate(const engine::GameObject* original, Transform* parent,
                                            StayOption option) {
    if (original == nullptr || original->IsDestroyed()) return nullptr;
    engine::GameObject* copy = engine::Instantiate(original, parent, option == StayOption::World);
    if (copy != nullptr && option == StayOption::Reset) TransformUtil::Reset(copy->GetTransform());
    return copy;
}

engine::GameObject* ObjectUtil::Instantiate(std::string_view resourcePath, Transform* parent,
                                            StayOption option) {
    return Instantiate(LoadTemplate(resourcePath), parent, option);
}

engine::GameObject* ObjectUtil::InstantiateOrCreate(const engine::GameObject* original, Transform* parent,
                                                    StayOption option) {
    if (original != nullptr && !original->IsDestroyed()) return Instantiate(original, parent, option);
    engine::GameObject* go = engine::GameObject::Create();
    TransformUtil::SetParent(go->GetTransform(), parent, option);
    return go;
}

engine::GameObject* ObjectUtil::InstantiateOrCreate(std::string_view resourcePath, Transform* parent,
                                                    StayOption option) {
    return InstantiateOrCreate(LoadTemplate(resourcePath), parent, option);
}

}  // namespace Ostrel::Core

void TransformRotate::Update() {
    if (axis == AroundAxis::Non) return;
    if (!engine::Input::GetKey(engine::Key::R)) return;
    const float angle = speed * engine::Time::DeltaTime();
    engine::Vec3 euler(0.f);
    euler[static_cast<int>(axis) - 1] = angle;
    GetTransform()->Rotate(euler, relativeTo);
}

ENGINE_ENUM(TransformRotate::AroundAxis, "TransformRotate.AroundAxis", {"Non", 0}, {"X", 1}, {"Y", 2},
            {"Z", 3});
ENGINE_TYPE(TransformRotate, "TransformRotate", engine::Component) {
    t.Field("speed", &TransformRotate::speed);
    t.Field("axis", &TransformRotate::axis);
    t.Field("relativeTo", &TransformRotate::relativeTo);
}
ENGINE_TYPE(Game::KeepExistingMaterial, "Game.KeepExistingMaterial", engine::Component) {}
ENGINE_TYPE(Game::LevelIntegrator, "Game.LevelIntegrator", engine::Component) {}
