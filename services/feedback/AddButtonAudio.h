#pragma once
// Raised when a control made after the scene loaded starts, so that it gets its click sound too.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AddButtonAudio : public engine::Component {
public:
    static inline engine::Event<AddButtonAudio*> startAdd;
    void Start() override { startAdd.Invoke(this); }
};
