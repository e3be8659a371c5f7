/*
 * Keeps named debug options in containers, shows them in an ImGui window and lets code read, set
 * or press them by name. An option is a set of callbacks plus a kind; the Add helpers build them
 * by hand, and ReflectedOptions builds them from a type's reflected fields and methods. Edits in
 * the window take the same path as edits from code: DrawOption calls SetValue or Invoke, which
 * look the option up, check the value and run its callback. Initialize must run before anything is
 * drawn, and Show before anything is seen.
 */
#include "platform/debugpanel/DebugPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/common/ImGuiLayer.h"
#include "platform/common/PlatformLog.h"
#include "platform/common/WorldService.h"

namespace engine {
namespace {

// Holds the first panel initialised, or null. Find reads it and so never creates a panel, whereas
// Instance makes one on demand. It returns a reference to the pointer so that callers can assign
// it.
DebugPanel*& InitialisedPanel() {
    static DebugPanel* p = nullptr;
    return p;
}

// A bool or a text gives nothing, so SetValue refuses true for a numeric option instead of storing
// 1.
std::optional<double> AsNumber(const DebugValue& v) {
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto f = std::get_if<float>(&v)) return *f;
    return std::nullopt;
}

}  // namespace

// ---- container

DebugOption& DebugOptionContainer::Add(DebugOption option) {
    options_.push_back(std::move(option));
    // The reference points into the container's own storage, so finish adjusting the option before
    // adding another.
    return options_.back();
}

DebugOption& DebugOptionContainer::AddBool(std::string category, std::string name, std::function<bool()> get,
                                           std::function<void(bool)> set) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Bool;
    // A missing getter reads as the kind's default, so the option still has a value to show.
    o.get = [get] { return DebugValue(get ? get() : false); };
    // Without a setter o.set stays empty, and that is what marks an option read-only. std::get
    // throws on another type; SetValue therefore converts or refuses the value before calling
    // this.
    if (set) o.set = [set](const DebugValue& v) { set(std::get<bool>(v)); };
    return Add(std::move(o));
}

DebugOption& DebugOptionContainer::AddInt(std::string category, std::string name, std::function<int()> get,
                                          std::function<void(int)> set, std::optional<int> min,
                                          std::optional<int> max) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Int;
    o.get = [get] { return DebugValue(get ? get() : 0); };
    if (set) o.set = [set](const DebugValue& v) { set(std::get<int>(v)); };
    // Either bound may be given alone: SetValue applies each separately, while the window draws a
    // slider only when both are present.
    if (min) o.min = *min;
    if (max) o.max = *max;
    return Add(std::move(o));
}

DebugOption& DebugOptionContainer::AddFloat(std::string category, std::string name,
                                            std::function<float()> get, std::function<void(float)> set,
                                            std::optional<float> min, std::optional<float> max) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Float;
    // The step of the plus and minus buttons when the option has no full range.
    o.increment = 0.1;
    o.get = [get] { return DebugValue(get ? get() : 0.f); };
    if (set) o.set = [set](const DebugValue& v) { set(std::get<float>(v)); };
    if (min) o.min = *min;
    if (max) o.max = *max;
    return Add(std::move(o));
}

DebugOption& DebugOptionContainer::AddEnum(std::string category, std::string name,
                                           std::vector<std::string> names, std::vector<int> values,
                                           std::function<int()> get, std::function<void(int)> set) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Enum;
    // Names without values are numbered in order: "Low" and "High" become 0 and 1.
    if (values.empty()) {
        for (size_t i = 0; i < names.size(); ++i)
            values.push_back(static_cast<int>(i));
    }
    // Both lists must have the same length, because later code uses one index for both. Missing
    // values become 0 and surplus ones are dropped.
    values.resize(names.size(), 0);
    o.enumNames = std::move(names);
    o.enumValues = std::move(values);
    o.get = [get] { return DebugValue(get ? get() : 0); };
    if (set) o.set = [set](const DebugValue& v) { set(std::get<int>(v)); };
    return Add(std::move(o));
}

DebugOption& DebugOptionContainer::AddString(std::string category, std::string name,
                                             std::function<std::string()> get,
                                             std::function<void(std::string)> set) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::String;
    o.get = [get] { return DebugValue(get ? get() : std::string()); };
    if (set) o.set = [set](const DebugValue& v) { set(std::get<std::string>(v)); };
    return Add(std::move(o));
}

DebugOption& DebugOptionContainer::AddAction(std::string category, std::string name,
                                             std::function<void()> invoke) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Action;
    o.invoke = std::move(invoke);
    return Add(std::move(o));
}

// ---- panel

DebugPanel& DebugPanel::Instance() {
    return WorldInstance<DebugPanel>();
}

DebugPanel* DebugPanel::Find() {
    return InitialisedPanel();
}

DebugPanel::~DebugPanel() {
    // The drawer captures this panel, so it must not outlive it. Token 0 means Initialize never
    // ran.
    if (drawerToken_) ImGuiLayer::RemoveDrawer(drawerToken_);
    if (InitialisedPanel() == this) InitialisedPanel() = nullptr;
}

void DebugPanel::Initialize() {
    // A second pass would add a second drawer and draw the window twice per frame.
    if (initialized_) return;
    initialized_ = true;
    // A panel initialised later does not take the place of the first, which holds it until it is
    // destroyed.
    if (!InitialisedPanel()) InitialisedPanel() = this;
    drawerToken_ = ImGuiLayer::AddDrawer([this] { DrawImGui(); });
    platform_detail::LogInfo("DebugPanel: initialised");
}

int DebugPanel::AddOptionContainer(DebugOptionContainer container) {
    // The name is read here because the next line moves the container away.
    platform_detail::LogInfo("DebugPanel: options \"" + container.Name() + "\" registered");
    containers_.push_back({nextHandle_, std::move(container)});
    return nextHandle_++;
}

bool DebugPanel::RemoveOptionContainer(int handle) {
    // The result tells whether the handle was known. Option pointers obtained earlier must not be
    // used after a removal.
    return std::erase_if(containers_, [&](const Entry& e) { return e.handle == handle; }) > 0;
}

void DebugPanel::Show() {
    if (visible_) return;
    // The flag changes before the event fires, so a handler that calls Show again returns at once,
    // and one that calls Hide takes effect.
    visible_ = true;
    platform_detail::LogInfo("DebugPanel: shown");
    OnShown.Invoke();
}

void DebugPanel::Hide() {
    if (!visible_) return;
    visible_ = false;
    platform_detail::LogInfo("DebugPanel: closed");
    OnClosed.Invoke();
}

bool DebugPanel::OnBackPressed() {
    // A closed panel leaves the back press to others.
    if (!visible_) return false;
    Hide();
    return true;
}

std::vector<std::string> DebugPanel::Categories() const {
    std::vector<std::string> out;
    for (auto& e : containers_) {
        for (auto& o : e.container.Options()) {
            // Categories come out in order of first appearance, which is also their order in the
            // window.
            if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
        }
    }
    return out;
}

std::vector<const DebugOption*> DebugPanel::OptionsIn(std::string_view category) const {
    std::vector<const DebugOption*> out;
    for (auto& e : containers_) {
        for (auto& o : e.container.Options()) {
            if (o.category == category) out.push_back(&o);
        }
    }
    // Lower priorities come first, and the stable sort keeps registration order among equals. The
    // pointers hold only until the containers change.
    std::stable_sort(out.begin(), out.end(), [](const DebugOption* a, const DebugOption* b) {
        return a->sortPriority < b->sortPriority;
    });
    return out;
}

const DebugOption* DebugPanel::FindOption(std::string_view name) const {
    // The split is at the last slash, so "Audio/Music/Volume" means option "Volume" in category
    // "Audio/Music". The first match in registration order wins; where two categories share an
    // option name, only the full path tells them apart.
    const auto slash = name.rfind('/');
    for (auto& e : containers_) {
        for (auto& o : e.container.Options()) {
            if (o.name == name) return &o;
            if (slash != std::string_view::npos && o.category == name.substr(0, slash) &&
                o.name == name.substr(slash + 1)) {
                return &o;
            }
        }
    }
    return nullptr;
}

std::optional<DebugValue> DebugPanel::GetValue(std::string_view name) const {
    const DebugOption* o = FindOption(name);
    if (!o || o->kind == DebugOptionKind::Action || !o->get) return std::nullopt;
    return o->get();
}

bool DebugPanel::SetValue(std::string_view name, const DebugValue& value) {
    const DebugOption* o = FindOption(name);
    // Logs the reason and returns false, so that a failed check can leave in a single statement.
    auto refuse = [&](const char* why) {
        platform_detail::LogWarning("DebugPanel: cannot set \"" + std::string(name) + "\": " + why);
        return false;
    };
    if (!o) return refuse("no such option");
    if (o->kind == DebugOptionKind::Action) return refuse("it is a button");
    if (!o->set) return refuse("it is read-only");
    // A working copy, converted below to exactly the type that the option's setter expects.
    DebugValue v = value;
    switch (o->kind) {
        case DebugOptionKind::Bool:
            if (!std::holds_alternative<bool>(v)) return refuse("not a bool");
            break;
        case DebugOptionKind::Int: {
            const auto n = AsNumber(v);
            if (!n || !std::isfinite(*n)) return refuse("not a number");
            // Rounding comes before the bounds: 7.6 with a maximum of 5 becomes 8 and then 5,
            // while 2.5 becomes 3.
            double d = std::round(*n);
            if (o->min) d = std::max(d, *o->min);
            if (o->max) d = std::min(d, *o->max);
            // Converting a double outside the range of int is undefined, and an option may have no
            // bounds of its own.
            d = std::clamp(d, -2147483648.0, 2147483647.0);
            v = static_cast<int>(d);
            break;
        }
        case DebugOptionKind::Float: {
            const auto n = AsNumber(v);
            // NaN and infinity are refused here, since the comparisons below would not reliably
            // bring a NaN into range.
            if (!n || !std::isfinite(*n)) return refuse("not a number");
            double d = *n;
            if (o->min) d = std::max(d, *o->min);
            if (o->max) d = std::min(d, *o->max);
            v = static_cast<float>(d);
            break;
        }
        case DebugOptionKind::Enum: {
            // An enum can be set by name or by number, but a number must be one of the listed
            // values. If a name is listed twice, the last entry counts.
            int chosen = 0;
            bool found = false;
            if (auto s = std::get_if<std::string>(&v)) {
                for (size_t i = 0; i < o->enumNames.size(); ++i) {
                    if (o->enumNames[i] == *s) {
                        chosen = o->enumValues[i];
                        found = true;
                    }
                }
            } else if (auto i = std::get_if<int>(&v)) {
                found = std::find(o->enumValues.begin(), o->enumValues.end(), *i) != o->enumValues.end();
                chosen = *i;
            }
            if (!found) return refuse("not one of its values");
            v = chosen;
            break;
        }
        case DebugOptionKind::String:
            if (!std::holds_alternative<std::string>(v)) return refuse("not a text");
            break;
        // Buttons were refused above; the case only completes the switch.
        case DebugOptionKind::Action:
            break;
    }
    o->set(v);
    return true;
}

bool DebugPanel::Invoke(std::string_view name) {
    const DebugOption* o = FindOption(name);
    if (!o || o->kind != DebugOptionKind::Action || !o->invoke) {
        platform_detail::LogWarning("DebugPanel: no button \"" + std::string(name) + "\"");
        return false;
    }
    platform_detail::LogInfo("DebugPanel: " + o->category + "/" + o->name);
    // Copy first: the action may register or remove containers.
    const auto action = o->invoke;
    action();
    return true;
}

std::string DebugPanel::ValueText(std::string_view name) const {
    const DebugOption* o = FindOption(name);
    const auto v = GetValue(name);
    if (!o || !v) return "";
    if (o->kind == DebugOptionKind::Enum) {
        const int i = std::get<int>(*v);
        for (size_t k = 0; k < o->enumValues.size(); ++k) {
            if (o->enumValues[k] == i) return o->enumNames[k];
        }
        // A value that matches no entry is shown as its number.
        return std::to_string(i);
    }
    struct Visitor {
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buf[64];
            // Two decimals, so 1.5 reads "1.50".
            std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(f));
            return buf;
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, *v);
}

void DebugPanel::DrawOption(const DebugOption& o) {
    // ImGui does not draw what follows "##" but counts it in the widget's id, so equal labels in
    // different categories stay separate widgets.
    const std::string id = o.Label() + "##" + o.category + "/" + o.name;
    // The full path leads SetValue and Invoke back to this option even when another category has
    // the same name.
    const std::string path = o.category + "/" + o.name;
    if (o.kind == DebugOptionKind::Action) {
        if (ImGui::Button(id.c_str())) Invoke(path);
        return;
    }
    // Read anew each frame, so changes made by the game show up at once. The widgets edit a local
    // copy, which goes back through SetValue only when it changed.
    const auto value = o.get ? o.get() : DebugValue(false);
    const bool readOnly = !o.set;
    // Must be matched by EndDisabled below, so the cases leave the switch with break and do not
    // return.
    if (readOnly) ImGui::BeginDisabled();
    switch (o.kind) {
        case DebugOptionKind::Bool: {
            bool b = std::get<bool>(value);
            if (ImGui::Checkbox(id.c_str(), &b)) SetValue(path, b);
            break;
        }
        case DebugOptionKind::Int: {
            int i = std::get<int>(value);
            bool changed = false;
            if (o.min && o.max) {
                changed =
                    ImGui::SliderInt(id.c_str(), &i, static_cast<int>(*o.min), static_cast<int>(*o.max));
            } else {
                // A fractional increment below 1 would be cut to 0, so the step is at least 1.
                changed = ImGui::InputInt(id.c_str(), &i, std::max(1, static_cast<int>(o.increment)));
            }
            if (changed) SetValue(path, i);
            break;
        }
        case DebugOptionKind::Float: {
            float f = std::get<float>(value);
            bool changed = false;
            if (o.min && o.max) {
                changed = ImGui::SliderFloat(id.c_str(), &f, static_cast<float>(*o.min),
                                             static_cast<float>(*o.max));
            } else {
                changed = ImGui::InputFloat(id.c_str(), &f, static_cast<float>(o.increment), 0.f, "%.3f");
            }
            if (changed) SetValue(path, f);
            break;
        }
        case DebugOptionKind::Enum: {
            const std::string current = ValueText(path);
            if (ImGui::BeginCombo(id.c_str(), current.c_str())) {
                for (size_t k = 0; k < o.enumNames.size(); ++k) {
                    const bool selected = o.enumNames[k] == current;
                    // Passes the number and not the name, so entries that share a name still
                    // select their own value.
                    if (ImGui::Selectable(o.enumNames[k].c_str(), selected)) SetValue(path, o.enumValues[k]);
                }
                ImGui::EndCombo();
            }
            break;
        }
        case DebugOptionKind::String: {
            char buf[256];
            const std::string s = std::get<std::string>(value);
            std::snprintf(buf, sizeof buf, "%s", s.c_str());
            // Only Enter writes the text back. Until then ImGui keeps what is being typed, while
            // buf is refilled from the option each frame.
            if (ImGui::InputText(id.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) {
                SetValue(path, std::string(buf));
            }
            break;
        }
        case DebugOptionKind::Action:
            break;
    }
    if (readOnly) ImGui::EndDisabled();
}

void DebugPanel::DrawImGui() {
    if (!visible_) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Placed anew each time the window appears and free to move after that. On a 1280 by 720
    // display it opens at 64, 36 with a size of 1152 by 648.
    ImGui::SetNextWindowPos(ImVec2(screen.x * 0.05f, screen.y * 0.05f), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(screen.x * 0.9f, screen.y * 0.9f), ImGuiCond_Appearing);
    bool open = true;
    if (ImGui::Begin("Options##debugpanel", &open, ImGuiWindowFlags_NoSavedSettings)) {
        for (const std::string& category : Categories()) {
            if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const DebugOption* o : OptionsIn(category))
                DrawOption(*o);
        }
    }
    // ImGui requires End even when Begin returned false for a collapsed window.
    ImGui::End();
    // Closing waits until the window is finished, so OnClosed handlers do not run in the middle of
    // it.
    if (!open) Hide();
}

}  // namespace engine

// ---- reflected containers

namespace engine {
namespace {

using CategoryKey = std::pair<std::type_index, std::string>;

// Built on first use, so categories can be registered during static initialisation, whatever order
// the source files start in.
std::map<CategoryKey, std::string>& CategoryTable() {
    static std::map<CategoryKey, std::string> table;
    return table;
}

// Kinds without a result are left out of the panel. A double is edited as a float.
std::optional<DebugOptionKind> KindFor(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return DebugOptionKind::Bool;
        case FieldKind::Int:
            return DebugOptionKind::Int;
        case FieldKind::Float:
        case FieldKind::Double:
            return DebugOptionKind::Float;
        case FieldKind::Enum:
            return DebugOptionKind::Enum;
        case FieldKind::String:
            return DebugOptionKind::String;
        default:
            return std::nullopt;
    }
}

// The result holds the type that belongs to the kind, which the std::get calls in DrawOption and
// ValueText rely on. JSON of another type, including null, reads as false, 0 or an empty text.
DebugValue FromJson(DebugOptionKind kind, const Json& j) {
    switch (kind) {
        case DebugOptionKind::Bool:
            return j.is_boolean() ? j.get<bool>() : false;
        case DebugOptionKind::Int:
        case DebugOptionKind::Enum:
            return j.is_number() ? static_cast<int>(j.get<int64_t>()) : 0;
        case DebugOptionKind::Float:
            return j.is_number() ? j.get<float>() : 0.f;
        case DebugOptionKind::String:
            return j.is_string() ? j.get<std::string>() : std::string();
        case DebugOptionKind::Action:
            break;
    }
    return false;
}

Json ToJson(const DebugValue& v) {
    return std::visit([](auto&& x) { return Json(x); }, v);
}

}  // namespace

bool SetDebugCategory(const std::type_info& type, std::string_view member, std::string_view category) {
    CategoryTable()[{std::type_index(type), std::string(member)}] = std::string(category);
    // The constant result lets a registration serve as the initialiser of a static variable.
    return true;
}

std::string DebugCategoryOf(const std::type_info& type, std::string_view member) {
    const auto& t = CategoryTable();
    const auto it = t.find({std::type_index(type), std::string(member)});
    // An empty text means that no category was set for this member of this exact type; base types
    // are not searched.
    return it == t.end() ? std::string() : it->second;
}

// Makes an option of each supported field and a button of each method without an argument,
// inherited ones included. With an owner, addresses come from the owner and are guarded; without
// one, instance is used directly and must outlive the container.
DebugOptionContainer ReflectedOptions(const TypeInfo& type, void* instance, Object* owner) {
    DebugOptionContainer c(type.name);
    // Objects are guarded: once destroyed their options read defaults and ignore sets and presses.
    std::shared_ptr<ObjectControl> control = owner ? owner->GetControl() : nullptr;
    // The lambda shares the control block, which can therefore still be asked after the object is
    // gone. Without an owner there is nothing to ask, and the answer is yes.
    auto alive = [control] { return !control || control->object != nullptr; };

    type.ForEachField([&](const FieldInfo& f, const TypeInfo& fieldOwner) {
        const auto kind = KindFor(f.kind);
        if (!kind) return;
        DebugOption o;
        o.name = f.name;
        o.kind = *kind;
        o.category = fieldOwner.type ? DebugCategoryOf(*fieldOwner.type, f.name) : std::string();
        // A category set through SetDebugCategory wins, then the field's own, then the name of the
        // reflected type.
        if (o.category.empty()) o.category = f.category.empty() ? type.name : f.category;
        if (f.hasRange) {
            o.min = f.min;
            o.max = f.max;
        }
        if (*kind == DebugOptionKind::Float) o.increment = 0.1;
        if (*kind == DebugOptionKind::Enum && f.elementType) {
            if (const EnumInfo* e = Reflection::EnumOf(*f.elementType)) {
                for (auto& [name, value] : e->values) {
                    o.enumNames.push_back(name);
                    o.enumValues.push_back(static_cast<int>(value));
                }
            }
        }
        // Only a pointer is captured, so the type information must live as long as the options do.
        const FieldInfo* field = &f;
        const DebugOptionKind k = *kind;
        // An inherited field is addressed from the type that declares it, whose part of the object
        // may start at another address.
        void* self = owner ? Reflection::Instance(fieldOwner, owner) : instance;
        if (!self) return;
        o.get = [field, self, alive, k] {
            // Checked before self is used, since that pointer dangles once the object is
            // destroyed.
            if (!alive()) return FromJson(k, Json());
            return FromJson(k, field->ops.toJson(field->address(self), nullptr));
        };
        o.set = [field, self, alive](const DebugValue& v) {
            if (!alive()) return;
            // fromJson reports a problem as text, and an empty text means the field was written.
            const std::string err = field->ops.fromJson(field->address(self), ToJson(v), nullptr);
            if (!err.empty()) platform_detail::LogWarning("DebugPanel: " + field->name + ": " + err);
        };
        c.Add(std::move(o));
    });

    // Walks from the type itself up through its bases, so its own buttons come before inherited
    // ones.
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        for (const MethodInfo& m : t->methods) {
            if (m.arg != ArgKind::None) continue;
            DebugOption o;
            o.name = m.name;
            o.kind = DebugOptionKind::Action;
            o.category = t->type ? DebugCategoryOf(*t->type, m.name) : std::string();
            // Inherited buttons also fall back to the name of the reflected type, which keeps them
            // together under one heading.
            if (o.category.empty()) o.category = type.name;
            const MethodInfo* method = &m;
            void* self = owner ? Reflection::Instance(*t, owner) : instance;
            if (!self) continue;
            o.invoke = [method, self, alive] {
                if (alive()) method->call(self, MethodArg{});
            };
            c.Add(std::move(o));
        }
    }
    return c;
}

}  // namespace engine
