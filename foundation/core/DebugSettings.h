#pragma once
// The debug-settings asset: the game's debug mode and per-module debug data found by class name.

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "foundation/core/ComponentSingleton.h"
#include "foundation/core/DebugSettingsSingletonProvider.h"
#include "foundation/core/EditorOnlyDebugData.h"
#include "foundation/core/ModuleDebugData.h"
#include "foundation/core/OrderedMap.h"

namespace Ostrel::Core {

class DebugSettings : public Singleton::ScriptableSingleton<DebugSettings, DebugSettingsSingletonProvider> {
public:
    static constexpr const char* RESOURCE_PATH = "debug/debug_settings";

    bool IsEnabled() const { return isEnabled; }
    // Changes the loaded copy only; nothing is saved.
    void SetIsEnabled(bool on) { isEnabled = on; }
    std::vector<engine::Ref<ModuleDebugData>>& ModuleDatas() { return moduleDatas; }
    std::vector<engine::Ref<EditorOnlyDebugData>>& EditorOnlyDatas() { return editorOnlyDatas; }

    // The entry whose class short name is T's; the first listed wins. The map is built once, on first use.
    template <class T>
    T* GetModuleData() {
        if (!moduleMapBuilt_) BuildMap(moduleDatas, moduleMap_, moduleMapBuilt_);
        const auto* found = moduleMap_.Find(ShortTypeName<T>());
        return found ? dynamic_cast<T*>(found->Get()) : nullptr;
    }
    template <class T>
    T* GetEditorData() {
        if (!editorMapBuilt_) BuildMap(editorOnlyDatas, editorMap_, editorMapBuilt_);
        const auto* found = editorMap_.Find(ShortTypeName<T>());
        return found ? dynamic_cast<T*>(found->Get()) : nullptr;
    }

    bool isEnabled = false;
    std::vector<engine::Ref<ModuleDebugData>> moduleDatas;
    std::vector<engine::Ref<EditorOnlyDebugData>> editorOnlyDatas;

private:
    template <class E>
    static void BuildMap(const std::vector<engine::Ref<E>>& list,
                         OrderedMap<std::string, engine::Ref<E>>& map, bool& built) {
        built = true;
        map.Reserve(list.size());
        for (const auto& entry : list) {
            if (E* e = entry.Get()) map.TryAdd(RuntimeShortTypeName(e), entry);
        }
    }

    OrderedMap<std::string, engine::Ref<ModuleDebugData>> moduleMap_;
    OrderedMap<std::string, engine::Ref<EditorOnlyDebugData>> editorMap_;
    bool moduleMapBuilt_ = false;
    bool editorMapBuilt_ = false;
};

}  // namespace Ostrel::Core
