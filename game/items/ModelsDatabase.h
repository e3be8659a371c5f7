#pragma once
// The list of every model item of the scene, with tag queries and a lookup by name.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "game/items/ModelItem.h"

class ModelsDatabase : public engine::Component {
public:
    struct ModelInfo {
        engine::Ref<ModelItem> model;
    };

    std::vector<ModelInfo> models;
    static inline ModelsDatabase* inst = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // By asset name, ignoring case.
    ModelItem* FindModelItem(const std::string& name) const;
    std::vector<ModelItem*> Select(const std::vector<std::string>* tags, bool includeOverrides,
                                   bool includeUniques) const;
    void RegisterModel(ModelItem* modelItem);
    void CleanupModels();

private:
    void IndexModels();
    std::unordered_map<std::string, ModelInfo> modelsDict;
};
