#pragma once
// The in-game debug options panel. Games register option containers: fields (bool, int, float, enum,
// string) and actions (buttons), each in a named category. The desktop game draws the panel with Dear
// ImGui; without a display the same model is read, set and invoked through this API.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class DebugOptionKind { Bool, Int, Float, Enum, String, Action };

// An enum travels as its int value.
using DebugValue = std::variant<bool, int, float, std::string>;

struct DebugOption {
    std::string category;
    std::string name;
    std::string displayName;  // shown; the name when empty
    DebugOptionKind kind = DebugOptionKind::Action;
    std::function<DebugValue()> get;
    std::function<void(const DebugValue&)> set;  // empty: read-only
    std::function<void()> invoke;                // actions
    std::optional<double> min, max;              // number range
    double increment = 1.0;
    int sortPriority = 0;  // lower first within a category; equal keeps registration order
    std::vector<std::string> enumNames;
    std::vector<int> enumValues;

    const std::string& Label() const { return displayName.empty() ? name : displayName; }
};

class DebugOptionContainer {
public:
    explicit DebugOptionContainer(std::string name = "Options") : name_(std::move(name)) {}

    DebugOption& AddBool(std::string category, std::string name, std::function<bool()> get,
                         std::function<void(bool)> set);
    DebugOption& AddInt(std::string category, std::string name, std::function<int()> get,
                        std::function<void(int)> set, std::optional<int> min = {},
                        std::optional<int> max = {});
    DebugOption& AddFloat(std::string category, std::string name, std::function<float()> get,
                          std::function<void(float)> set, std::optional<float> min = {},
                          std::optional<float> max = {});
    DebugOption& AddEnum(std::string category, std::string name, std::vector<std::string> names,
                         std::vector<int> values, std::function<int()> get, std::function<void(int)> set);
    DebugOption& AddString(std::string category, std::string name, std::function<std::string()> get,
                           std::function<void(std::string)> set);
    DebugOption& AddAction(std::string category, std::string name, std::function<void()> invoke);
    DebugOption& Add(DebugOption option);

    const std::string& Name() const { return name_; }
    const std::vector<DebugOption>& Options() const { return options_; }

private:
    std::string name_;
    std::vector<DebugOption> options_;
};

// Category of a reflected method (fields carry theirs in the registry). Next to the class, in its .cpp:
//   DEBUG_OPTION_CATEGORY(DebugOptions, "Skip", "Levels");
// A member named here takes this category over the registry's. Members without one go under the type's
// name.
bool SetDebugCategory(const std::type_info& type, std::string_view member, std::string_view category);
std::string DebugCategoryOf(const std::type_info& type, std::string_view member);

// Options of a reflected object: its bool, int, float, enum and string fields and its methods without an
// argument. An engine object is held by a weak handle, so its options go quiet once it is destroyed;
// another instance must outlive the panel's use of it.
DebugOptionContainer ReflectedOptions(const TypeInfo& type, void* instance, Object* owner = nullptr);
template <class T>
DebugOptionContainer ReflectedOptions(T* instance) {
    const TypeInfo* type = Reflection::Of<T>();
    if (!type || !instance) return DebugOptionContainer(type ? type->name : "Options");
    if constexpr (std::is_base_of_v<Object, T>) {
        return ReflectedOptions(*type, instance, instance);
    } else {
        return ReflectedOptions(*type, instance, nullptr);
    }
}

class DebugPanel {
public:
    // The panel of the current world.
    static DebugPanel& Instance();
    // The panel service when it was initialised, else null (the start-up gate asks before waiting).
    static DebugPanel* Find();

    DebugPanel() = default;
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    void Initialize();
    bool IsInitialized() const { return initialized_; }

    int AddOptionContainer(DebugOptionContainer container);
    // A reflected container (see ReflectedOptions).
    template <class T>
    int AddOptionContainer(T* instance) {
        return AddOptionContainer(ReflectedOptions(instance));
    }
    bool RemoveOptionContainer(int handle);
    size_t ContainerCount() const { return containers_.size(); }

    void Show();
    void Hide();
    bool IsVisible() const { return visible_; }
    // The back key closes the panel when it is open; true when it was taken.
    bool OnBackPressed();
    Event<> OnShown;
    Event<> OnClosed;

    // Categories in first-registration order, and the options of one in display order.
    std::vector<std::string> Categories() const;
    std::vector<const DebugOption*> OptionsIn(std::string_view category) const;
    // First match by name (or by "Category/name").
    const DebugOption* FindOption(std::string_view name) const;

    std::optional<DebugValue> GetValue(std::string_view name) const;
    // Numbers are clamped to their range; an enum takes a listed value or name; false (logged) for an
    // unknown option, a read-only one, an action, or a value of the wrong type.
    bool SetValue(std::string_view name, const DebugValue& value);
    bool Invoke(std::string_view name);
    // The value as the panel shows it ("True", "12", "0.50", the enum's name).
    std::string ValueText(std::string_view name) const;

    // Draws the panel when visible; call inside an ImGui frame.
    void DrawImGui();

private:
    struct Entry {
        int handle;
        DebugOptionContainer container;
    };
    void DrawOption(const DebugOption& o);

    bool initialized_ = false;
    bool visible_ = false;
    int nextHandle_ = 1;
    int drawerToken_ = 0;
    std::vector<Entry> containers_;
};

}  // namespace engine

#define DEBUG_OPTION_CATEGORY(Class, Member, Category)                                    \
    [[maybe_unused]] static const bool ENGINE_CAT_(debug_option_category_, __COUNTER__) = \
        ::engine::SetDebugCategory(typeid(Class), Member, Category)
