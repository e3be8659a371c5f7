#pragma once
// The pieces the second cut frees: their welding colliders stay off until that cut begins, so the first
// cut's stick cannot free them.

#include "steps/sculpting/ice/IceCutObjFirstFlag.h"

class IceCutObjSecondFlag : public IceCutObjFirstFlag {
public:
    void Start() override;
};
