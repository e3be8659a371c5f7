/*
 * Builds data assets by registered type name or as a copy of an existing one, and hands them to
 * the current world. Both routes make the object through its type's reflection factory and end in
 * Adopt, which transfers ownership before running Awake and OnEnable, so a world must exist by
 * then.
 */
#include "engine/core/ScriptableObject.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

ScriptableObject::ScriptableObject() = default;
ScriptableObject::~ScriptableObject() = default;

ScriptableObject* ScriptableObject::Adopt(std::unique_ptr<ScriptableObject> asset) {
    if (!asset) return nullptr;
    World* w = World::Current();
    if (!w) {
        Log::Error("ScriptableObject: there is no world to own the asset");
        return nullptr;
    }
    ScriptableObject* raw = asset.get();
    w->AddLooseObject(std::move(asset));
    raw->Awake();
    // Awake may destroy the asset, so aliveness is asked before OnEnable and again for the result;
    // the caller gets null if either callback destroyed it.
    if (IsAlive(raw)) raw->OnEnable();
    return IsAlive(raw) ? raw : nullptr;
}

ScriptableObject* ScriptableObject::CreateInstance(std::string_view typeName) {
    const TypeInfo* t = Reflection::FindType(typeName);
    if (!t || t->kind != TypeInfo::Kind::Asset || !t->factory) {
        Log::Error("ScriptableObject.CreateInstance: '{}' is not a known data asset type", typeName);
        return nullptr;
    }
    std::unique_ptr<Object> o = t->factory();
    auto* so = dynamic_cast<ScriptableObject*>(o.get());
    if (!so) return nullptr;
    // Released only once the cast has succeeded; after a failed cast the unique_ptr still frees
    // the object.
    o.release();
    return Adopt(std::unique_ptr<ScriptableObject>(so));
}

ScriptableObject* Instantiate(const ScriptableObject* original) {
    if (!IsAlive(original)) {
        Log::Error("Instantiate: the asset to copy is null or destroyed");
        return nullptr;
    }
    const TypeInfo* t = Reflection::TypeOf(original);
    if (!t || !t->factory) {
        Log::Error("Instantiate: the asset type of '{}' is not registered", original->GetName());
        return nullptr;
    }
    std::unique_ptr<Object> o = t->factory();
    auto* so = dynamic_cast<ScriptableObject*>(o.get());
    if (!so) return nullptr;
    o.release();
    std::unique_ptr<ScriptableObject> copy(so);
    // Fields are copied before Adopt so that Awake already sees them.
    Reflection::CopyFields(copy.get(), original);
    copy->SetName(CloneName(original->GetName()));
    return ScriptableObject::Adopt(std::move(copy));
}

}  // namespace engine
