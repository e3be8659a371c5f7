#pragma once
// The one optional argument of a method called by name (SendMessage, Invoke, buttons, animation events).

#include <string>
#include <variant>

namespace engine {

class Object;

struct MethodArg {
    std::variant<std::monostate, bool, int, float, std::string, Object*> value;

    MethodArg() = default;
    MethodArg(bool b) : value(b) {}
    MethodArg(int i) : value(i) {}
    MethodArg(float f) : value(f) {}
    MethodArg(double d) : value(static_cast<float>(d)) {}
    MethodArg(const char* s) : value(std::string(s ? s : "")) {}
    MethodArg(std::string s) : value(std::move(s)) {}
    MethodArg(Object* o) : value(o) {}

    bool IsNone() const { return value.index() == 0; }
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    Object* AsObject() const;
};

}  // namespace engine
