#pragma once
// One payment: a currency, an amount and the text key its amount is shown with.

#include <string>

#include "services/wallet/Currency.h"

struct Reward {
    static inline const std::string defaultQuantityFormatting = "rewardformatting";

    Currency currency = Currency::Coin;
    int quantity = 0;
    std::string quantityFormatting = defaultQuantityFormatting;

    Reward() = default;
    Reward(Currency c, int q, std::string formatting = {})
        : currency(c),
          quantity(q),
          quantityFormatting(formatting.empty() ? defaultQuantityFormatting : std::move(formatting)) {}

    bool isEmpty() const { return quantity <= 0; }
    Reward Clone() const { return *this; }
    std::string ToString() const { return CurrencyName(currency) + " x" + std::to_string(quantity); }
    // The localised amount text; none without a text manager. A broken translation shows the amount.
    std::string GetFormattedQuantity() const;
    bool HasFormattedQuantity() const;
};
