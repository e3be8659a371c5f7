/*
 * Keeps a table of types and enums, and uses it to read, write, copy and call into objects by
 * name. Member lookups start from an object's run-time class and climb through the registered
 * bases; the class that declares the member then decides the address used inside the object.
 * Values travel as JSON through per-field conversion functions, which report failure as text and
 * success as an empty string. Registration must come before use, since the fields and methods of
 * an unregistered type cannot be reached.
 */
#include "engine/core/Reflection.h"

#include <charconv>
#include <cmath>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/math/Rect.h"

namespace engine {

namespace {

// types owns the infos and the maps hold plain pointers to them. Nothing is removed from types,
// even when a type is registered again, so TypeInfo pointers handed out earlier stay valid as long
// as the registry.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::string, TypeInfo*> byFullName;
    std::unordered_map<std::string, TypeInfo*> byShortName;
    std::unordered_map<std::type_index, EnumInfo> enums;
    AssetResolver assetResolver;
};

Registry& R() {
    static Registry r;
    return r;
}

void Before(const Object* o) {
    // A class opts in by inheriting the receiver interface; for others the cast gives null.
    // Constness is cast away because the callback may change the object, so even a read through
    // GetFields can modify it.
    if (auto* r = dynamic_cast<SerializationCallbackReceiver*>(const_cast<Object*>(o)))
        r->OnBeforeSerialize();
}
void After(Object* o) {
    if (auto* r = dynamic_cast<SerializationCallbackReceiver*>(o)) r->OnAfterDeserialize();
}

std::string TypeLabel(const Object* o) {
    const TypeInfo* t = Reflection::TypeOf(o);
    return t ? t->fullName : std::string("object");
}

}  // namespace

namespace detail {
EventToken NextEventToken() {
    static EventToken next = 1;
    return next++;
}
}  // namespace detail

// --- MethodArg -----------------------------------------------------------------------------------------

bool MethodArg::AsBool() const {
    // The case numbers here and in the other conversions are positions in the variant: 1 bool, 2
    // int, 3 float, 4 string, 5 object. Reordering the variant's types means changing them all. An
    // absent argument, index 0, lands in default.
    switch (value.index()) {
        case 1:
            return std::get<bool>(value);
        case 2:
            return std::get<int>(value) != 0;
        case 3:
            return std::get<float>(value) != 0.f;
        case 4: {
            const auto& s = std::get<std::string>(value);
            return s == "true" || s == "True" || s == "1";
        }
        case 5:
            return IsAlive(std::get<Object*>(value));
        default:
            return false;
    }
}
int MethodArg::AsInt() const {
    switch (value.index()) {
        case 1:
            return std::get<bool>(value) ? 1 : 0;
        case 2:
            return std::get<int>(value);
        case 3: {
            float f = std::get<float>(value);
            // The cast drops the fraction, 3.7 to 3 and -3.7 to -3. Infinities and NaN have no int
            // value and give 0.
            return std::isfinite(f) ? static_cast<int>(f) : 0;
        }
        case 4: {
            const auto& s = std::get<std::string>(value);
            int out = 0;
            // Parsing stops at the first character that does not fit, and its outcome is not
            // checked: "12abc" gives 12, "3.7" gives 3, while "abc" or a number too large for int
            // leaves out at 0.
            std::from_chars(s.data(), s.data() + s.size(), out);
            return out;
        }
        default:
            return 0;
    }
}
float MethodArg::AsFloat() const {
    switch (value.index()) {
        case 1:
            return std::get<bool>(value) ? 1.f : 0.f;
        case 2:
            return static_cast<float>(std::get<int>(value));
        case 3:
            return std::get<float>(value);
        case 4: {
            const auto& s = std::get<std::string>(value);
            float out = 0;
            std::from_chars(s.data(), s.data() + s.size(), out);
            return out;
        }
        default:
            return 0.f;
    }
}
std::string MethodArg::AsString() const {
    switch (value.index()) {
        case 1:
            return std::get<bool>(value) ? "True" : "False";
        case 2:
            return std::to_string(std::get<int>(value));
        case 3:
            return fmt::format("{}", std::get<float>(value));
        case 4:
            return std::get<std::string>(value);
        case 5: {
            Object* o = std::get<Object*>(value);
            return IsAlive(o) ? o->GetName() : std::string();
        }
        default:
            return {};
    }
}
Object* MethodArg::AsObject() const {
    if (value.index() != 5) return nullptr;
    Object* o = std::get<Object*>(value);
    // IsAlive looks inside the object, so it recognises one marked destroyed but still in memory;
    // the argument must not outlive that memory.
    return IsAlive(o) ? o : nullptr;
}

// --- Types ---------------------------------------------------------------------------------------------

void SplitTypeName(const char* fullName, std::string& shortName, std::string& full) {
    // Splits at the last dot: "Game.UI.Door" gives the short name "Door", and a name without a dot
    // is both short and full. A null pointer counts as an empty name.
    full = fullName ? fullName : "";
    size_t dot = full.rfind('.');
    shortName = dot == std::string::npos ? full : full.substr(dot + 1);
}

const TypeInfo* TypeInfo::Base() const {
    // Looked up on each call instead of being stored as a pointer, so the base may be registered
    // after the derived type, or replaced later. An unregistered base ends the chain.
    return baseType ? Reflection::OfType(*baseType) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    if (!other) return false;
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field, const TypeInfo** owner) const {
    // Climbs from the derived class up, so a field redeclared in a derived class hides the base's
    // one. owner receives the declaring class, which callers need for Instance, and is left
    // untouched when nothing is found.
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const auto& f : t->fields) {
            if (f.name == field) {
                if (owner) *owner = t;
                return &f;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const auto& m : t->methods) {
            if (m.name == method) {
                if (owner) *owner = t;
                return &m;
            }
        }
    }
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&, const TypeInfo&)>& fn) const {
    // Bases come first, so fields are visited from the root down. When a derived class repeats a
    // base field's name, GetFields writes the base value and then overwrites it, ending with the
    // field that FindField would pick.
    if (const TypeInfo* b = Base()) b->ForEachField(fn);
    for (const auto& f : fields)
        fn(f, *this);
}

TypeInfo& Reflection::Add(std::unique_ptr<TypeInfo> info) {
    Registry& r = R();
    TypeInfo* raw = info.get();
    auto old = r.byType.find(std::type_index(*raw->type));
    if (old != r.byType.end()) {
        // A type registered twice (a stand-in made by AddComponent, then the real registration): keep the
        // newer one under every name.
        TypeInfo* prev = old->second;
        for (auto it = r.byFullName.begin(); it != r.byFullName.end();)
            it = it->second == prev ? r.byFullName.erase(it) : std::next(it);
        for (auto it = r.byShortName.begin(); it != r.byShortName.end();)
            it = it->second == prev ? r.byShortName.erase(it) : std::next(it);
    }
    r.types.push_back(std::move(info));
    r.byType[std::type_index(*raw->type)] = raw;
    auto [it, inserted] = r.byFullName.emplace(raw->fullName, raw);
    // emplace does not overwrite, hence the assignment below. The type that loses the name can
    // still be found through its C++ type.
    if (!inserted) {
        Log::Warning("Reflection: two types are named {}; the newer one wins", raw->fullName);
        it->second = raw;
    }
    // Short names are a convenience; the first registered keeps an ambiguous short name.
    r.byShortName.emplace(raw->name, raw);
    return *raw;
}

void Reflection::AddEnum(const std::type_info& type, EnumInfo info) {
    R().enums[std::type_index(type)] = std::move(info);
}

// Full names are tried first. With "A.Door" registered before "B.Door", "Door" finds A.Door while
// "B.Door" still finds its own type.
const TypeInfo* Reflection::FindType(std::string_view name) {
    Registry& r = R();
    std::string key(name);
    if (auto it = r.byFullName.find(key); it != r.byFullName.end()) return it->second;
    if (auto it = r.byShortName.find(key); it != r.byShortName.end()) return it->second;
    return nullptr;
}

const TypeInfo* Reflection::OfType(const std::type_info& type) {
    Registry& r = R();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* Reflection::TypeOf(const Object* object) {
    // typeid on a dereferenced polymorphic object gives the run-time class, not Object. The match
    // is exact: an unregistered subclass yields null even when its base is registered.
    return object ? OfType(typeid(*object)) : nullptr;
}

const EnumInfo* Reflection::EnumOf(const std::type_info& type) {
    Registry& r = R();
    auto it = r.enums.find(std::type_index(type));
    return it == r.enums.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> Reflection::AllTypes() {
    std::vector<const TypeInfo*> out;
    // Walks byType and not types, because types also holds infos that a second registration
    // replaced. The order is unspecified.
    for (const auto& [type, info] : R().byType)
        out.push_back(info);
    return out;
}

bool Reflection::IsInstanceOf(const Object* object, std::string_view typeName) {
    const TypeInfo* t = TypeOf(object);
    return t && t->IsA(FindType(typeName));
}

std::unique_ptr<Object> Reflection::Create(std::string_view typeName) {
    const TypeInfo* t = FindType(typeName);
    if (!t || !t->factory) {
        Log::Error("Reflection: cannot create an object of type '{}'", typeName);
        return nullptr;
    }
    return t->factory();
}

const std::string* EnumInfo::NameOf(int64_t value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : values)
        if (n == name) return v;
    return std::nullopt;
}

// --- Fields --------------------------------------------------------------------------------------------

bool Reflection::SetField(Object* object, std::string_view field, const Json& value,
                          const FieldContext* ctx) {
    const TypeInfo* t = TypeOf(object);
    if (!t) {
        Log::Error("Reflection: cannot set {} on an unregistered type", field);
        return false;
    }
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = t->FindField(field, &owner);
    if (!f) {
        Log::Error("Reflection: {} has no field named {}", t->fullName, field);
        return false;
    }
    std::string err = f->ops.fromJson(f->address(Instance(*owner, object)), value, ctx);
    if (!err.empty()) {
        Log::Error("Reflection: {}.{}: {}", t->fullName, field, err);
        return false;
    }
    return true;
}

std::optional<Json> Reflection::GetField(const Object* object, std::string_view field,
                                         const FieldContext* ctx) {
    const TypeInfo* t = TypeOf(object);
    if (!t) return std::nullopt;
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = t->FindField(field, &owner);
    if (!f) return std::nullopt;
    return f->ops.toJson(f->address(Instance(*owner, const_cast<Object*>(object))), ctx);
}

int Reflection::SetFields(Object* object, const Json& fields, const FieldContext* ctx) {
    if (!fields.is_object()) {
        Log::Error("Reflection: the fields of {} must be a JSON object", TypeLabel(object));
        return 0;
    }
    const TypeInfo* t = TypeOf(object);
    if (!t) {
        Log::Error("Reflection: cannot set fields on an unregistered type");
        return 0;
    }
    // Unknown or badly formed fields are skipped and the rest still applied; n counts only the
    // successes.
    int n = 0;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = t->FindField(it.key(), &owner);
        if (!f) {
            Log::Warning("Reflection: {} has no field named {}; ignored", t->fullName, it.key());
            continue;
        }
        std::string err = f->ops.fromJson(f->address(Instance(*owner, object)), it.value(), ctx);
        if (!err.empty()) {
            Log::Error("Reflection: {}.{}: {}", t->fullName, it.key(), err);
            continue;
        }
        ++n;
    }
    // Runs once after the whole batch, even if some fields failed, so the callback sees all the
    // values that were set. SetField does not run it.
    After(object);
    return n;
}

Json Reflection::GetFields(const Object* object, const FieldContext* ctx) {
    Json out = Json::object();
    const TypeInfo* t = TypeOf(object);
    if (!t) return out;
    Before(object);
    t->ForEachField([&](const FieldInfo& f, const TypeInfo& owner) {
        out[f.name] = f.ops.toJson(f.address(Instance(owner, const_cast<Object*>(object))), ctx);
    });
    return out;
}

void Reflection::CopyFields(Object* dst, const Object* src, const FieldContext* ctx) {
    const TypeInfo* t = TypeOf(src);
    // Both objects must have exactly the same run-time class; a subclass of the source's class
    // does not qualify. A null dst has no type and stops here too.
    if (!t || TypeOf(dst) != t) return;
    Before(src);
    t->ForEachField([&](const FieldInfo& f, const TypeInfo& owner) {
        f.ops.copy(f.address(Instance(owner, dst)), f.address(Instance(owner, const_cast<Object*>(src))),
                   ctx);
    });
    After(dst);
}

Json Reflection::StructToJson(const std::type_info& type, const void* record, const FieldContext* ctx) {
    const TypeInfo* t = OfType(type);
    // Only the record's own fields are written; unlike GetFields, no base is visited and no
    // callback runs. An unregistered record becomes JSON null.
    if (!t || t->kind != TypeInfo::Kind::Struct) {
        Log::Error("Reflection: the record type {} is not registered", type.name());
        return nullptr;
    }
    Json out = Json::object();
    for (const auto& f : t->fields)
        out[f.name] = f.ops.toJson(f.address(const_cast<void*>(record)), ctx);
    return out;
}

OrderedJson Reflection::StructToOrderedJson(const std::type_info& type, const void* record,
                                            const FieldContext* ctx) {
    const TypeInfo* t = OfType(type);
    if (!t || t->kind != TypeInfo::Kind::Struct) {
        Log::Error("Reflection: the record type {} is not registered", type.name());
        return nullptr;
    }
    OrderedJson out = OrderedJson::object();
    for (const auto& f : t->fields)
        out[f.name] = f.ops.toOrderedJson(f.address(const_cast<void*>(record)), ctx);
    return out;
}

std::string Reflection::StructFromJson(const std::type_info& type, void* record, const Json& json,
                                       const FieldContext* ctx) {
    const TypeInfo* t = OfType(type);
    if (!t || t->kind != TypeInfo::Kind::Struct) return std::string("the record type is not registered");
    if (!json.is_object()) return "expected an object";
    // A bad member does not stop the loop: the others are still read, and only the first error is
    // returned. The record may therefore be partly updated when an error comes back.
    std::string firstError;
    for (const auto& f : t->fields) {
        auto it = json.find(f.name);
        if (it == json.end()) continue;  // missing members keep their values
        std::string err = f.ops.fromJson(f.address(record), *it, ctx);
        if (!err.empty() && firstError.empty()) firstError = f.name + ": " + err;
    }
    return firstError;
}

void Reflection::StructCopy(const std::type_info& type, void* dst, const void* src, const FieldContext* ctx) {
    const TypeInfo* t = OfType(type);
    if (!t) return;
    for (const auto& f : t->fields)
        f.ops.copy(f.address(dst), f.address(const_cast<void*>(src)), ctx);
}

// --- Methods -------------------------------------------------------------------------------------------

const MethodInfo* Reflection::FindMethod(const Object* object, std::string_view method, void** instance) {
    const TypeInfo* t = TypeOf(object);
    if (!t) return nullptr;
    const TypeInfo* owner = nullptr;
    const MethodInfo* m = t->FindMethod(method, &owner);
    if (m && instance) *instance = Instance(*owner, const_cast<Object*>(object));
    return m;
}

bool Reflection::HasMethod(const Object* object, std::string_view method) {
    return FindMethod(object, method) != nullptr;
}

bool Reflection::CallMethod(Object* object, std::string_view method, const MethodArg& arg) {
    if (!IsAlive(object)) return false;
    void* instance = nullptr;
    const MethodInfo* m = FindMethod(object, method, &instance);
    if (!m || !instance) return false;
    // A coroutine method on a component is handed to StartCoroutine, and true then means started,
    // not finished. For an object that is not a component, control falls through to the plain
    // call.
    if (m->returnsCoroutine) {
        if (auto* c = dynamic_cast<Component*>(object)) {
            c->StartCoroutine(m->callCoroutine(instance, arg));
            return true;
        }
    }
    m->call(instance, arg);
    return true;
}

void Reflection::SetAssetResolver(AssetResolver resolver) {
    R().assetResolver = std::move(resolver);
}
const AssetResolver& Reflection::GetAssetResolver() {
    return R().assetResolver;
}

// --- Codec helpers -------------------------------------------------------------------------------------

namespace detail {

std::string ReadFloats(const Json& j, float* out, int n, const char* const* names) {
    // Members missing from the object keep their present value in out. names is used only for this
    // form.
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) return std::string("member ") + names[i] + " must be a number";
            out[i] = it->get<float>();
        }
        return {};
    }
    if (j.is_array()) {
        // A shorter array is allowed: for n = 3, [1, 2] sets the first two and leaves the third.
        // Values are written as they are read, so an error at a later component leaves the earlier
        // ones changed.
        if (j.size() > static_cast<size_t>(n)) return "too many components";
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return "components must be numbers";
            out[i] = j[i].get<float>();
        }
        return {};
    }
    return "expected an object or an array of numbers";
}

std::string ReadColor(const Json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return "expected #RRGGBB or #RRGGBBAA";
        // Alpha starts at 255 for the six-digit form. "#FF8000" loses its '#', gives the pairs
        // 255, 128 and 0, and becomes about (1, 0.502, 0, 1).
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            auto [p, ec] = std::from_chars(s.data() + i * 2, s.data() + i * 2 + 2, v[i], 16);
            // from_chars also succeeds on a partial match, so "1G" would read as 1; comparing p
            // with the pair's end rejects it.
            if (ec != std::errc() || p != s.data() + i * 2 + 2) return "bad hex colour";
        }
        c = Color(v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f);
        return {};
    }
    static const char* const rgba[] = {"r", "g", "b", "a"};
    // Seeded with the current colour so that {"a": 0.5} changes alpha alone. Reading into a copy
    // also keeps c intact if ReadFloats fails midway.
    float f[4] = {c.r, c.g, c.b, c.a};
    std::string err = ReadFloats(j, f, 4, rgba);
    if (!err.empty()) return err;
    c = Color(f[0], f[1], f[2], f[3]);
    return {};
}

std::string ReadEnum(const std::type_info& type, const Json& j, int64_t& out) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        out = j.get<int64_t>();
        return {};
    }
    if (j.is_string()) {
        const EnumInfo* e = Reflection::EnumOf(type);
        std::string s = j.get<std::string>();
        if (e) {
            if (auto v = e->ValueOf(s)) {
                out = *v;
                return {};
            }
        }
        // Reached when the name is not known or the enum is not registered: decimal text such as
        // "3" is still accepted. The whole string must be used up, so "3x" is an error.
        int64_t n = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec == std::errc() && p == s.data() + s.size()) {
            out = n;
            return {};
        }
        return "unknown enum value '" + s + "'";
    }
    return "expected an enum name or number";
}

Object* ResolveRef(const Json& j, const RefTarget& target, const FieldContext* ctx, std::string& error) {
    Object* o = nullptr;
    if (ctx && ctx->resolveObject) o = ctx->resolveObject(j, target);
    // The context gets the first try; the global resolver is a fallback, asked only when that
    // finds nothing.
    if (!o && Reflection::GetAssetResolver()) o = Reflection::GetAssetResolver()(j, target);
    if (!o) {
        error = "unresolved reference " + j.dump();
        return nullptr;
    }
    if (target.accepts && target.accepts(o)) return o;
    // A reference to a game object also serves where something it holds is wanted: fromGameObject
    // picks the candidate and accepts checks it again.
    if (auto* go = dynamic_cast<GameObject*>(o); go && target.fromGameObject) {
        if (Object* c = target.fromGameObject(go); c && target.accepts(c)) return c;
    }
    error = "reference " + j.dump() + " is not of the expected type";
    return nullptr;
}

Json WriteRef(const Object* o, const RefTarget& target, const FieldContext* ctx) {
    // A context writer replaces the default entirely and receives null or destroyed objects as
    // well. Without one, only the name is stored, as in {"name": "Door"}.
    if (ctx && ctx->writeObject) return ctx->writeObject(o, target);
    if (!IsAlive(o)) return nullptr;
    return Json{{"name", o->GetName()}};
}

}  // namespace detail

}  // namespace engine

// The engine's own types.
ENGINE_TYPE(engine::Component, "Engine.Component", engine::Component) {}
// These strings are the JSON keys: after a rename, SetFields would skip data saved under the old
// key with a warning.
ENGINE_TYPE(engine::Transform, "Engine.Transform", engine::Component) {
    t.Field("localPosition", &engine::Transform::localPosition_);
    t.Field("localRotation", &engine::Transform::localRotation_);
    t.Field("localScale", &engine::Transform::localScale_);
}
ENGINE_TYPE(engine::DataAsset, "Engine.DataAsset", engine::DataAsset) {}
// Through StructFromJson, {"width": 5} changes the width and keeps the other three members.
ENGINE_STRUCT(engine::Rect, "Engine.Rect") {
    t.Field("x", &engine::Rect::x);
    t.Field("y", &engine::Rect::y);
    t.Field("width", &engine::Rect::width);
    t.Field("height", &engine::Rect::height);
}
