#pragma once
// Static multicast events, the game's way to talk upward:
//   static engine::Event<State, State> OnStateChanged;
//   OnStateChanged.Add(this, &UIManager::HandleStateChanged);   // skipped once this component is destroyed
//   auto token = OnStateChanged += [](State now, State before) { ... };
//   if (OnStateChanged.HasSubscribers()) OnStateChanged.Invoke(now, before);
// Raising works on a snapshot: handlers may add, remove or destroy anything while it runs.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Returned by Add; pass it to Remove. 0 = nothing.
using EventToken = uint64_t;

namespace detail {
EventToken NextEventToken();

// Identity of a member function or free function, for Remove(component, &Class::Method).
struct CallableKey {
    const std::type_info* type = nullptr;
    std::array<unsigned char, 32> bytes{};
    template <class F>
    static CallableKey Of(F f) {
        static_assert(sizeof(F) <= 32, "callable too large to key");
        CallableKey k;
        k.type = &typeid(F);
        std::memcpy(k.bytes.data(), &f, sizeof(F));
        return k;
    }
    bool operator==(const CallableKey& o) const {
        return type && o.type && *type == *o.type && bytes == o.bytes;
    }
};
}  // namespace detail

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Function fn) { return Push(std::move(fn), nullptr, nullptr, {}); }
    EventToken operator+=(Function fn) { return Add(std::move(fn)); }
    // Free function: removable by the same pointer.
    EventToken Add(void (*fn)(Args...)) {
        if (!fn) return 0;
        return Push(Function(fn), nullptr, nullptr, detail::CallableKey::Of(fn));
    }
    EventToken operator+=(void (*fn)(Args...)) { return Add(fn); }

    // Bound to an object: skipped once it is destroyed, removable by (object, method).
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> EventToken Add(C* owner, M method) {
        if (!owner) return 0;
        Function fn = [owner, method](Args... a) { (owner->*method)(std::forward<Args>(a)...); };
        return Push(std::move(fn), owner->GetControl(), owner, detail::CallableKey::Of(method));
    }
    // Bound to an object with a lambda: skipped once it is destroyed, removable by token or RemoveAll(owner).
    template <class C, class F>
    requires(!std::is_member_function_pointer_v<F> && std::is_invocable_v<F&, Args...>) EventToken
        Add(C* owner, F&& fn) {
        if (!owner) return 0;
        return Push(Function(std::forward<F>(fn)), owner->GetControl(), owner, {});
    }

    // Removes the handler with this token. False when none.
    bool Remove(EventToken token) {
        if (token == 0) return false;
        return RemoveLast([&](const Entry& e) { return e.token == token; });
    }
    bool operator-=(EventToken token) { return Remove(token); }
    // Removes the last handler added with this object and method.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    bool Remove(C* owner, M method) {
        auto key = detail::CallableKey::Of(method);
        const void* o = owner;
        return RemoveLast([&](const Entry& e) { return e.ownerKey == o && e.key == key; });
    }
    bool Remove(void (*fn)(Args...)) {
        auto key = detail::CallableKey::Of(fn);
        return RemoveLast([&](const Entry& e) { return e.ownerKey == nullptr && e.key == key; });
    }
    bool operator-=(void (*fn)(Args...)) { return Remove(fn); }
    // Removes every handler bound to this object.
    template <class C>
    void RemoveAll(const C* owner) {
        const void* o = owner;
        Rebuild([&](const Entry& e) { return e.ownerKey != o; });
    }
    void Clear() { list_.reset(); }

    // True when at least one handler is registered whose object still lives.
    bool HasSubscribers() const {
        if (!list_) return false;
        for (const auto& e : *list_)
            if (e.Alive()) return true;
        return false;
    }
    size_t Count() const { return list_ ? list_->size() : 0; }

    // Calls the handlers in the order they were added, on the list as it was when raising began.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const auto& e : *snapshot) {
            if (!e.Alive()) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventToken token = 0;
        Function fn;
        std::shared_ptr<ObjectControl> owner;  // null for unbound handlers
        const void* ownerKey = nullptr;
        detail::CallableKey key;
        bool Alive() const { return !ownerKey || (owner && owner->object); }
    };
    using List = std::vector<Entry>;

    EventToken Push(Function fn, std::shared_ptr<ObjectControl> owner, const void* ownerKey,
                    detail::CallableKey key) {
        if (!fn) return 0;
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        // Drop handlers of destroyed objects while copying anyway.
        std::erase_if(*next, [](const Entry& e) { return !e.Alive(); });
        EventToken t = detail::NextEventToken();
        next->push_back(Entry{t, std::move(fn), std::move(owner), ownerKey, key});
        list_ = std::move(next);
        return t;
    }
    template <class P>
    bool RemoveLast(P match) {
        if (!list_) return false;
        for (size_t i = list_->size(); i-- > 0;) {
            if (match((*list_)[i])) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }
    template <class P>
    void Rebuild(P keep) {
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (const auto& e : *list_)
            if (keep(e)) next->push_back(e);
        list_ = next->empty() ? nullptr : std::move(next);
    }

    std::shared_ptr<const List> list_;
};

}  // namespace engine
