#pragma once
// The customer stage of the studio: the customers' arrival, request, reaction and departure.

#include <string>
#include <vector>

#include "engine/core/Component.h"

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
