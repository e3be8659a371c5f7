#include "foundation/core/DebugSettings.h"

#include "engine/core/Reflection.h"

namespace Ostrel::Core {

std::string DebugSettingsSingletonProvider::SingletonResourcePath() const {
    return DebugSettings::RESOURCE_PATH;
}

}  // namespace Ostrel::Core

ENGINE_TYPE(Ostrel::Core::ModuleDebugData, "Ostrel.Core.ModuleDebugData", engine::DataAsset) {}
ENGINE_TYPE(Ostrel::Core::EditorOnlyDebugData, "Ostrel.Core.EditorOnlyDebugData", engine::DataAsset) {}
ENGINE_TYPE(Ostrel::Core::DebugSettings, "Ostrel.Core.DebugSettings", engine::DataAsset) {
    t.Field("isEnabled", &Ostrel::Core::DebugSettings::isEnabled);
    t.Field("moduleDatas", &Ostrel::Core::DebugSettings::moduleDatas);
    t.Field("editorOnlyDatas", &Ostrel::Core::DebugSettings::editorOnlyDatas);
}
ENGINE_STRUCT(Ostrel::Native::NativeEditorOnlyDebugDataSettings,
              "Ostrel.Native.NativeEditorOnlyDebugData.Settings") {
    t.Field("languageCode", &Ostrel::Native::NativeEditorOnlyDebugDataSettings::languageCode);
    t.Field("countryCode", &Ostrel::Native::NativeEditorOnlyDebugDataSettings::countryCode);
    t.Field("screenScaleFactor", &Ostrel::Native::NativeEditorOnlyDebugDataSettings::screenScaleFactor);
}
ENGINE_TYPE(Ostrel::Native::NativeEditorOnlyDebugData, "Ostrel.Native.NativeEditorOnlyDebugData",
            Ostrel::Core::EditorOnlyDebugData) {
    using Data = Ostrel::Native::NativeEditorOnlyDebugData;
    t.Field("settings", static_cast<Data::Settings Data::*>(&Data::settings));
}
