#pragma once
// Editor display marker for a field shown but not edited; it changes nothing at run time.

namespace Ostrel::Core {

struct ReadOnlyAttribute {
    ReadOnlyAttribute() = default;
    explicit ReadOnlyAttribute(bool onlyOnPlayMode) : OnlyOnPlayMode(onlyOnPlayMode) {}
    bool OnlyOnPlayMode = false;
};

}  // namespace Ostrel::Core
