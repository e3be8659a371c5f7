#pragma once
// A level row with its lock read from the lock text.

#include "foundation/text/LevelConfigIOS_Base_Data.h"
#include "foundation/text/LockType.h"

struct LevelConfigData : LevelConfigIOS_Base_Data {
    // The lock parsed from lockType; an unknown text logs an error on every read and is not remembered.
    LockType lockConfig();

private:
    LockType _lockConfig = LockType::None;
};
