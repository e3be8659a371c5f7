#pragma once
// The device languages, numbered as the platform reports them (the engine's list).

#include <string>
#include <string_view>

#include "engine/core/Application.h"

namespace Brae::Txt {

using SystemLanguage = engine::SystemLanguage;

// The lower-case name used in table headers and binary file names, e.g. "english".
std::string LanguageKey(SystemLanguage language);
// The language of an ISO 639-1 code ("en", "fr", "zh-Hant"); Unknown when not known.
SystemLanguage LanguageFromIsoCode(std::string_view code);

}  // namespace Brae::Txt
