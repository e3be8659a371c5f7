#pragma once
// Designer data asset that is an item; its asset name is the object name.

#include "engine/core/DataAsset.h"
#include "game/items/Item.h"

class ScriptableItem : public engine::DataAsset, public Item {};
