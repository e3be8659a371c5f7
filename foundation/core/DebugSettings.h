#pragma once
// The debug-settings asset: the game's debug mode and per-module debug data found by class name.

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "foundation/core/ComponentSingleton.h"
#include "foundation/core/OrderedMap.h"

namespace Ostrel::Core {

class ModuleDebugData : public engine::DataAsset {
public:
    class SettingsBase {
    public:
        virtual ~SettingsBase() = default;
    };
};

class EditorOnlyDebugData : public engine::DataAsset {
public:
    class SettingsBase {
    public:
        virtual ~SettingsBase() = default;
    };
};

class DebugSettings;

class DebugSettingsSingletonProvider : public Singleton::ScriptableResourceSingletonProvider<DebugSettings> {
public:
    std::string SingletonResourcePath() const override;
};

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

template <class T>
class ModuleDebugDataProvider : public Singleton::ISingletonProvider<T> {
public:
    T* ProvideSingleton() override {
        DebugSettings* settings = DebugSettings::Instance();
        return settings ? settings->GetModuleData<T>() : nullptr;
    }
};

template <class T>
class EditorOnlyDebugDataProvider : public Singleton::ISingletonProvider<T> {
public:
    T* ProvideSingleton() override {
        DebugSettings* settings = DebugSettings::Instance();
        return settings ? settings->GetEditorData<T>() : nullptr;
    }
};

// A module's debug data with its settings object S.
template <class T, class S>
class ModuleDebugDataT : public ModuleDebugData {
public:
    // The entry's settings; null (with the creation error) while the asset holds no such entry.
    static S* SettingsInstance() {
        if (T* entry = settingsOwner.Get()) return &entry->settings;
        settingsOwner = Singleton::SingletonUtil::Create<T, ModuleDebugDataProvider<T>>();
        T* entry = settingsOwner.Get();
        return entry ? &entry->settings : nullptr;
    }
    S settings{};

private:
    static inline engine::Ref<T> settingsOwner;
};

template <class T, class S>
class EditorOnlyDebugDataT : public EditorOnlyDebugData {
public:
    // The entry's settings; null (with the creation error) while the asset holds no such entry.
    static S* SettingsInstance() {
        if (T* entry = settingsOwner.Get()) return &entry->settings;
        settingsOwner = Singleton::SingletonUtil::Create<T, EditorOnlyDebugDataProvider<T>>();
        T* entry = settingsOwner.Get();
        return entry ? &entry->settings : nullptr;
    }
    S settings{};

private:
    static inline engine::Ref<T> settingsOwner;
};

}  // namespace Ostrel::Core

namespace Ostrel::Native {

struct NativeEditorOnlyDebugDataSettings : Core::EditorOnlyDebugData::SettingsBase {
    std::string languageCode = "en";
    std::string countryCode = "US";
    float screenScaleFactor = 1.f;
    const std::string& LanguageCode() const { return languageCode; }
    const std::string& CountryCode() const { return countryCode; }
    float ScreenScaleFactor() const { return screenScaleFactor; }
};

// Fake device values for runs without the device plugin.
class NativeEditorOnlyDebugData
    : public Core::EditorOnlyDebugDataT<NativeEditorOnlyDebugData, NativeEditorOnlyDebugDataSettings> {
public:
    using Settings = NativeEditorOnlyDebugDataSettings;
};

}  // namespace Ostrel::Native
