#pragma once
// A row of the language table.

#include <string>

#include "foundation/text/ConfigData.h"

struct Language_Data : ConfigData {
    std::string key;
    std::string english;
    std::string des;
};
