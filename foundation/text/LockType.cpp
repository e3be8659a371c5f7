/*
 * Gives lock types a printable name.
 */
#include "foundation/text/LockType.h"

std::string_view LockTypeName(LockType type) {
    switch (type) {
        case LockType::Unlocked:
            return "Unlocked";
        case LockType::Coin:
            return "Coin";
        case LockType::Rv:
            return "Rv";
        // None and values outside the enumerators share the return below.
        case LockType::None:
            break;
    }
    return "None";
}
