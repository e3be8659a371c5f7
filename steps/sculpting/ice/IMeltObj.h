#pragma once
// Something the melting sphere can melt.

class IMeltObj {
public:
    virtual ~IMeltObj() = default;
    virtual void EnableMelt() = 0;
    virtual void DisableMelt() = 0;
    virtual void PlayEndMelt() = 0;
};
