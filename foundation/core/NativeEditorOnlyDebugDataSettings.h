#pragma once
// The device values a run without the device plugin pretends to have.

#include <string>

#include "foundation/core/EditorOnlyDebugData.h"

namespace Ostrel::Native {

struct NativeEditorOnlyDebugDataSettings : Core::EditorOnlyDebugData::SettingsBase {
    std::string languageCode = "en";
    std::string countryCode = "US";
    float screenScaleFactor = 1.f;
    const std::string& LanguageCode() const { return languageCode; }
    const std::string& CountryCode() const { return countryCode; }
    float ScreenScaleFactor() const { return screenScaleFactor; }
};

}  // namespace Ostrel::Native
