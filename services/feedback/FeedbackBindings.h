#pragma once
// Registry of the game events that sound and haptics follow. A module whose classes raise such events
// registers a binding with GAME_FEEDBACK_BINDING; the listener (the sound manager, the haptics) runs every
// binding when it is created and removes what they subscribed when it goes, so it never names a module
// above it and leaves no handler behind.
//   GAME_FEEDBACK_BINDING(Steps, SFXManager) { subs.On(Steps::OnFinished, [&m](Steps*) { m.PlaySFX(...); });
//   }

#include <string>
#include <vector>

#include "services/feedback/FeedbackSubscriptions.h"

template <class Listener>
class FeedbackBindings {
public:
    using Binding = void (*)(Listener&, FeedbackSubscriptions&);

    static bool Register(const char* name, Binding binding) {
        List().push_back({name, binding});
        return true;
    }
    static void BindAll(Listener& listener, FeedbackSubscriptions& subs) {
        for (const auto& e : List())
            e.binding(listener, subs);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& e : List())
            out.push_back(e.name);
        return out;
    }

private:
    struct Entry {
        const char* name;
        Binding binding;
    };
    static std::vector<Entry>& List() {
        static std::vector<Entry> list;
        return list;
    }
};

#define GAME_FEEDBACK_BINDING(Name, Listener)                                      \
    static void Name##Listener##Binding(Listener& m, FeedbackSubscriptions& subs); \
    [[maybe_unused]] static const bool Name##Listener##BindingRegistered =         \
        FeedbackBindings<Listener>::Register(#Name, &Name##Listener##Binding);     \
    static void Name##Listener##Binding([[maybe_unused]] Listener& m,              \
                                        [[maybe_unused]] FeedbackSubscriptions& subs)
