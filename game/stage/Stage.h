#pragma once
// The studio stage: customers, portraits, the global pause and the timeline tuning.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

class Customers : public engine::Component {
public:
    // Names of the neck bone the customer's head turns by.
    std::vector<std::string> lookAtResultTransform{"TP Neck", "TK Neck"};

    // Sends the present customer away.
    void SayByeAndGo(bool instant, bool hideBubble, bool withEmotion) {
        (void)instant, (void)hideBubble, (void)withEmotion;
        ++byeCount_;
    }
    // Hides the customers (price-offer board).
    void DisableCustomers() { customersHidden_ = true; }
    int ByeCount() const { return byeCount_; }
    bool CustomersHidden() const { return customersHidden_; }

private:
    int byeCount_ = 0;
    bool customersHidden_ = false;
};

class Customer {
public:
    static inline float SayingByeSpeedup = 2.f;
};

// A picture of the wanted piece; those on the notepad carry a raw image.
class Portrait : public engine::Component {
public:
    bool notepad = false;
    bool HasRawImage() const { return notepad; }
    void InitWith(engine::Texture2D* texture, const engine::Color& border) {
        texture_ = texture;
        border_ = border;
    }
    engine::Texture2D* GetTexture() const { return texture_.Get(); }

private:
    engine::Ref<engine::Texture2D> texture_;
    engine::Color border_{0, 0, 0, 0};
};

class PlayableDirectorSwipeControl {
public:
    static inline float SpeedMultiplier = 1.15f;
};

// Counted global pause.
class Pause {
public:
    static bool isPaused() { return count_ > 0; }
    static void DoPause(bool pause) {
        count_ += pause ? 1 : -1;
        if (count_ < 0) count_ = 0;
    }
    static void ResetForTests() { count_ = 0; }

private:
    static inline int count_ = 0;
};
