#pragma once
// Anything a player can pick in a strip answers one question: its short name, the lower-case id under
// which its lock, price and "new" mark are kept.

#include <string>

class Item {
public:
    virtual ~Item() = default;
    virtual std::string GetShortName() const = 0;
};

enum class Glitter { None = 0, Basic = 1 };
