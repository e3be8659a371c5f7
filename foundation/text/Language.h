/*
 * Ties the language rows to a fixed resource path, which ConfigBase loads on first access.
 */
#pragma once
// The language table.

#include <string>

#include "foundation/text/ConfigBase.h"
#include "foundation/text/Language_Data.h"

class Language : public ConfigBase<Language_Data> {
public:
    std::string localFilePath() const override { return "json/Language.json"; }
};
