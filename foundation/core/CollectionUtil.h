#pragma once
// List, map and array shortcuts, and a random id source that never repeats the previous id.

#include "foundation/core/ArrayHelper.h"
#include "foundation/core/DictionaryUtil.h"
#include "foundation/core/ListUtil.h"
#include "foundation/core/MathUtil.h"
#include "foundation/core/NonRepeatRandom.h"
