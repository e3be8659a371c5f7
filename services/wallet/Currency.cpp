/*
 * Gives each currency the text that serves as its preference key, and registers the enum with the
 * same names for reflection.
 */
#include "services/wallet/Currency.h"

#include "engine/core/Reflection.h"

std::string CurrencyName(Currency c) {
    switch (c) {
        case Currency::Coin:
            return "Coin";
        case Currency::RewardedVideo:
            return "RewardedVideo";
        case Currency::free:
            return "free";
    }
    return "Currency" + std::to_string(static_cast<int>(c));
}

ENGINE_ENUM(Currency, "Currency", {"Coin", 0}, {"RewardedVideo", 1}, {"free", 2});
