/*
 * Parses the lock text of a level row on first request and remembers a recognised result.
 */
#include "foundation/text/LevelConfigData.h"

#include <string>

#include "engine/core/StringCase.h"
#include "foundation/core/FoundationLog.h"

LockType LevelConfigData::lockConfig() {
    // None doubles as "not parsed yet". After a successful parse, later changes to lockType go
    // unnoticed.
    if (_lockConfig != LockType::None) return _lockConfig;
    const std::string t = engine::TrimBlanks(engine::ToLowerAscii(lockType));
    if (t.empty()) {
        _lockConfig = LockType::Unlocked;
    } else if (t == "coin") {
        _lockConfig = LockType::Coin;
    } else if (t == "rv") {
        _lockConfig = LockType::Rv;
    } else {
        Ostrel::Core::LogError("!!!!! Unknown lock type: " + t);
        return LockType::None;
    }
    return _lockConfig;
}
