/*
 * Keeps the scene's model items in a list and answers name lookups from a dictionary built over
 * it. Awake drops dead entries, makes this instance the shared one and then indexes what is left,
 * while a model registered later goes into both containers. Tag queries walk the list instead, so
 * their results come in list order.
 */
#include "game/items/ModelsDatabase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"

void ModelsDatabase::Awake() {
    CleanupModels();
    if (inst && inst != this) {
        engine::Log::Error("There is another ModelsDatabase in the scene!");
        engine::DestroyImmediate(inst);
    }
    // Assigned after the destruction above, because the old instance's OnDestroy sets inst to null
    // while it still points there.
    inst = this;
    if (models.empty()) engine::Log::Error("ModelsDatabase hasn't been built!");
    // The scene's list is the catalogue, so lookups by name work while playing too.
    IndexModels();
}

void ModelsDatabase::OnDestroy() {
    if (inst == this) inst = nullptr;
}

void ModelsDatabase::IndexModels() {
    modelsDict.clear();
    modelsDict.reserve(1024);
    // With emplace the first entry wins when two names differ only in case.
    for (const ModelInfo& m : models)
        if (m.model.Get()) modelsDict.emplace(engine::ToLowerAscii(m.model->GetName()), m);
}

ModelItem* ModelsDatabase::FindModelItem(const std::string& name) const {
    auto it = modelsDict.find(engine::ToLowerAscii(name));
    return it == modelsDict.end() ? nullptr : it->second.model.Get();
}

std::vector<ModelItem*> ModelsDatabase::Select(const std::vector<std::string>* tags, bool includeOverrides,
                                               bool includeUniques) const {
    std::vector<ModelItem*> out;
    if (!tags) return out;
    out.reserve(tags->size() * 2);
    for (const ModelInfo& info : models) {
        ModelItem* m = info.model.Get();
        if (!m || std::find(tags->begin(), tags->end(), m->tag) == tags->end()) continue;
        // A non-generic model needs includeUniques and a generic one with an override needs
        // includeOverrides; a generic model without an override passes on its tag alone.
        if (!m->generic && !includeUniques) continue;
        if (m->generic && !m->genericOverride.empty() && !includeOverrides) continue;
        out.push_back(m);
    }
    return out;
}

void ModelsDatabase::RegisterModel(ModelItem* modelItem) {
    if (!modelItem) return;
    if (models.capacity() == 0) models.reserve(1024);
    for (ModelInfo& info : models)
        if (info.model.Get() && info.model->GetName() == modelItem->GetName()) {
            // An entry with the same exact name is replaced in place, so it keeps its position in
            // the list.
            info.model = modelItem;
            modelsDict[engine::ToLowerAscii(modelItem->GetName())] = info;
            return;
        }
    models.push_back({engine::Ref<ModelItem>(modelItem)});
    modelsDict[engine::ToLowerAscii(modelItem->GetName())] = models.back();
}

void ModelsDatabase::CleanupModels() {
    std::erase_if(models, [](const ModelInfo& m) { return !m.model.Get(); });
}

ENGINE_STRUCT(ModelsDatabase::ModelInfo, "ModelsDatabase.ModelInfo") {
    t.Field("model", &ModelsDatabase::ModelInfo::model);
}
ENGINE_TYPE(ModelsDatabase, "ModelsDatabase", engine::Component) {
    t.Field("models", &ModelsDatabase::models);
}
