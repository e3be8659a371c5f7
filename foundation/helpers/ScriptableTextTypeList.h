/*
 * Stores the styles by value in a public vector, so inserting or removing one shifts the indices
 * after it.
 */
#pragma once
// The floating-text styles, looked up by position.

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "foundation/helpers/ScriptableText.h"

class ScriptableTextTypeList : public engine::DataAsset {
public:
    std::vector<ScriptableText> scriptableText;
    int listSize() const { return static_cast<int>(scriptableText.size()); }
    std::string GetName(int index) const;
};
