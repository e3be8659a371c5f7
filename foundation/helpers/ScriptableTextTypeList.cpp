/*
 * Returns a style's name by its index, with an empty string for an index out of range, and
 * registers the list.
 */
#include "foundation/helpers/ScriptableTextTypeList.h"

#include "engine/core/Reflection.h"

std::string ScriptableTextTypeList::GetName(int index) const {
    if (index < 0 || index >= listSize()) return std::string();
    return scriptableText[static_cast<size_t>(index)].textTypeName;
}

ENGINE_TYPE(ScriptableTextTypeList, "ScriptableTextTypeList", engine::DataAsset) {
    t.Field("scriptableText", &ScriptableTextTypeList::scriptableText);
}
