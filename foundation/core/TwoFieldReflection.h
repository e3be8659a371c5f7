#pragma once
// Registers a value holder for reflection, so that content can author it as a two-field record
// ({"inUse": .., "value": ..} or {"from": .., "to": ..}). An inline variable: registered once by whichever
// file uses it.

#include "engine/core/Reflection.h"

#define OSTREL_REFLECT_TWO_FIELDS(Name, first, second)                                                   \
    template <>                                                                                          \
    struct engine::Reflect<Ostrel::Core::Name> {                                                         \
        using C = Ostrel::Core::Name;                                                                    \
        static void Build(engine::TypeBuilder<C>& t) {                                                   \
            t.Field(#first, static_cast<decltype(C::first) C::*>(&C::first));                            \
            t.Field(#second, static_cast<decltype(C::second) C::*>(&C::second));                         \
        }                                                                                                \
    };                                                                                                   \
    namespace Ostrel::Core::detail {                                                                     \
    inline const bool registered##Name = engine::Reflection::RegisterStruct<Name>("Ostrel.Core." #Name); \
    }
