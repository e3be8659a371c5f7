#include "meta/LevelUnitManger.h"

LevelUnitManger* LevelUnitManger::Instance() {
    static LevelUnitManger instance;
    return &instance;
}
