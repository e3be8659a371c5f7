#pragma once
// A small bit of ice that shrinks away while it is inside the melting sphere, or for good once the melt ends.

#include "engine/core/Component.h"
#include "steps/sculpting/ice/IMeltObj.h"

class IceMeltObj : public engine::Component, public IMeltObj {
public:
    void Update() override;
    void EnableMelt() override { m_melting = true; }
    void DisableMelt() override {
        if (!m_isEnd) m_melting = false;
    }
    void PlayEndMelt() override {
        m_isEnd = true;
        m_melting = true;
    }
    bool IsMelting() const { return m_melting; }

private:
    bool m_melting = false;
    bool m_isEnd = false;
};
