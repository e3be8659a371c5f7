/*
 * Creates data assets, by registered type name or as a copy of an existing one, and passes each to
 * Adopt. Adopt gives the current world ownership before it runs Awake and then OnEnable, so
 * callers receive a pointer they must not delete.
 */
#include "engine/core/DataAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

DataAsset::DataAsset() = default;
DataAsset::~DataAsset() = default;

DataAsset* DataAsset::Adopt(std::unique_ptr<DataAsset> asset) {
    if (!asset) return nullptr;
    World* w = World::Current();
    if (!w) {
        Log::Error("DataAsset: there is no world to own the asset");
        return nullptr;
    }
    DataAsset* raw = asset.get();
    w->AddLooseObject(std::move(asset));
    raw->Awake();
    // Awake may destroy the asset, so it is checked again before OnEnable and once more before the
    // pointer is returned.
    if (IsAlive(raw)) raw->OnEnable();
    return IsAlive(raw) ? raw : nullptr;
}

DataAsset* DataAsset::CreateInstance(std::string_view typeName) {
    const TypeInfo* t = Reflection::FindType(typeName);
    if (!t || t->kind != TypeInfo::Kind::Asset || !t->factory) {
        Log::Error("DataAsset.CreateInstance: '{}' is not a known data asset type", typeName);
        return nullptr;
    }
    std::unique_ptr<Object> o = t->factory();
    auto* so = dynamic_cast<DataAsset*>(o.get());
    if (!so) return nullptr;
    // Released only after the cast has succeeded; on failure the Object pointer still owns the
    // instance and frees it.
    o.release();
    return Adopt(std::unique_ptr<DataAsset>(so));
}

DataAsset* Instantiate(const DataAsset* original) {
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
    auto* so = dynamic_cast<DataAsset*>(o.get());
    if (!so) return nullptr;
    o.release();
    std::unique_ptr<DataAsset> copy(so);
    // The fields are filled before Adopt, so Awake and OnEnable already see the original's values.
    Reflection::CopyFields(copy.get(), original);
    copy->SetName(CloneName(original->GetName()));
    return DataAsset::Adopt(std::move(copy));
}

}  // namespace engine
