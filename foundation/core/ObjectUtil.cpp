/*
 * Holds the untemplated half of the helpers: components added by type name, and templates copied
 * from an object or a resource path. The path forms load first and then share the object forms, so
 * an empty path behaves like a missing template.
 */
#include "foundation/core/ObjectUtil.h"

#include "engine/core/Reflection.h"

namespace Ostrel::Core {

using engine::Transform;

engine::Component* ObjectUtil::GetOrAddComponent(engine::GameObject* go, std::string_view typeName) {
    if (go == nullptr) return nullptr;
    if (engine::Component* existing = go->GetComponent(typeName)) return existing;
    engine::Component* added = go->AddComponent(typeName);
    if (added == nullptr) {
        // The lookup serves the message alone: it prints the registered name if the type is found,
        // else the name as given.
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
    // A destroyed original counts as missing, though its pointer is not null.
    if (original == nullptr || original->IsDestroyed()) return nullptr;
    engine::GameObject* copy = engine::Instantiate(original, parent, option == StayOption::World);
    // Reset needs a second step, since the engine call is only told whether the option is World.
    if (copy != nullptr && option == StayOption::Reset) TransformUtil::Reset(copy->GetTransform());
    return copy;
}

engine::GameObject* ObjectUtil::Instantiate(std::string_view resourcePath, Transform* parent,
                                            StayOption option) {
    return Instantiate(LoadTemplate(resourcePath), parent, option);
}

engine::GameObject* ObjectUtil::InstantiateOrCreate(const engine::GameObject* original, Transform* parent,
                                                    StayOption option) {
    // The same test as in Instantiate, so a destroyed template leads to a new empty object instead
    // of null.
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
