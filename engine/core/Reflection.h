/*
 * Turns C++ types into runtime descriptions at static initialisation, so objects and records can
 * be read, written, copied and called through names and void pointers. The macros at the end call
 * Register, RegisterStruct or RegisterEnum. The first two add a TypeInfo and then run the user's
 * Build body, where TypeBuilder appends fields and methods. Each field stores an address function
 * plus FieldOps, whose templates pick a codec from the C++ type at compile time and recurse
 * through lists, maps, optionals and nested records. References go through a RefTarget and an
 * optional FieldContext, which is passed down the whole recursion.
 */
#pragma once
// One registry of component, data-asset and record types: names, factory, base type, designer-set fields
// and methods callable by name. Scene loading, templates, Instantiate, JSON records, SendMessage, Invoke by
// name, button bindings, animation events and the debug panel all go through it.
//
// Next to the class, in its .cpp, at global scope:
//   ENGINE_TYPE(GameManager, "GameManager", engine::Component) {
//       t.Field("levelCount", &GameManager::levelCount);
//       t.Method("LoadNextLevelInvoke", &GameManager::LoadNextLevelInvoke);
//   }
//   ENGINE_STRUCT(Reward, "Reward") { t.Field("quantity", &Reward::quantity); }
//   ENGINE_ENUM(Currency, "Currency", {"Coin", 0}, {"RewardedVideo", 1}, {"free", 2});
// Private fields: put ENGINE_REFLECTED inside the class.
// Note: a static library only links the .cpp files something refers to; a type created only by name must
// live in a .cpp that is linked (or be referred to once, e.g. by engine::Reflection::Of<T>()).

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {

using Json = nlohmann::json;
// Keeps members in insertion order: records written in their declared member order.
using OrderedJson = nlohmann::ordered_json;

// Records and objects that keep a saveable form of their data (a dictionary kept as two lists) implement
// this: OnBeforeSerialize runs before their fields are read out, OnAfterDeserialize after they are set.
class SerializationCallbackReceiver {
public:
    virtual ~SerializationCallbackReceiver() = default;
    // Also runs on the source of a copy, since CopyValue treats a record copy as a save followed
    // by a load.
    virtual void OnBeforeSerialize() = 0;
    // Can run after a read that reported an error, so it must cope with fields that are only
    // partly set or do not fit together.
    virtual void OnAfterDeserialize() = 0;
};

namespace detail {
// The test is made on the static type T, so types without the interface cost nothing. StructToJson
// and its siblings see only a void pointer, which is why the hooks are called from the typed
// templates around them.
template <class T>
void BeforeSerialize(const T& v) {
    // Writing takes a const record, but the hook has to refresh the saveable fields inside it.
    // Writing or copying a record may therefore change it.
    if constexpr (std::is_base_of_v<SerializationCallbackReceiver, T>) const_cast<T&>(v).OnBeforeSerialize();
}
template <class T>
void AfterDeserialize(T& v) {
    if constexpr (std::is_base_of_v<SerializationCallbackReceiver, T>) v.OnAfterDeserialize();
}
}  // namespace detail

// KindOf maps a C++ type to one of these at compile time. A new value needs a branch in KindOf,
// ToJsonValueT, FromJsonValue and CopyValue: without one, the first two JSON codecs treat the type
// as a registered record, while CopyValue falls back to plain assignment.
enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Vec2i,
    Vec3i,
    Quat,
    Color,
    Color32,
    Enum,
    ObjectRef,  // Ref<GameObject> or Ref<component>
    AssetRef,   // Ref<asset> (meshes, materials, data assets...)
    List,
    Struct,  // records; std::optional<T> fields also come here (JSON null for none)
    Map,     // std::map with string or integer keys (JSON object; integer keys as decimal strings)
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    const std::string* NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name) const;
};

// What a reference field may point to.
struct RefTarget {
    const std::type_info* type = nullptr;
    bool isAsset = false;
    bool (*accepts)(const Object*) = nullptr;
    // For component references given as an object: its first component of the type (or the object itself).
    Object* (*fromGameObject)(GameObject*) = nullptr;
};

// How references are read, written and remapped during one load or copy.
struct FieldContext {
    // Resolves a reference value of the document (a path, an id...). Null: the asset resolver is tried.
    std::function<Object*(const Json& value, const RefTarget& target)> resolveObject;
    // Writes a reference; default: null, or {"name": ...} for a living object.
    std::function<Json(const Object* object, const RefTarget& target)> writeObject;
    // For copies: maps an original object to its copy (or returns it unchanged).
    std::function<Object*(Object* original)> remap;
};

using AssetResolver = std::function<Object*(const Json& value, const RefTarget& target)>;

// Type-erased codecs for one field type, filled in by OpsFor. The void pointers must point at the
// field itself, as returned by FieldInfo::address, and not at the object that holds it. The
// context may be null, so code that uses it has to test it first.
struct FieldOps {
    Json (*toJson)(const void* field, const FieldContext* ctx) = nullptr;
    OrderedJson (*toOrderedJson)(const void* field, const FieldContext* ctx) = nullptr;
    // Returns an error text, empty on success. On error the field is left unchanged.
    std::string (*fromJson)(void* field, const Json& value, const FieldContext* ctx) = nullptr;
    void (*copy)(void* dst, const void* src, const FieldContext* ctx) = nullptr;
};

// Describes one member of a class or record. Which of the type members are filled depends on kind,
// so look at kind before using elementKind, elementType or ref.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // Stays at Int for fields that are not lists, where it means nothing.
    FieldKind elementKind = FieldKind::Int;  // for lists
    const std::type_info* type = nullptr;
    // For a std::optional field this is the type of the optional itself, not of the value inside.
    // Map fields leave it null.
    const std::type_info* elementType = nullptr;  // enum, struct or list element type
    // Filled for a reference field and for a list of references. In other fields type stays null,
    // also when a map or an optional holds references.
    RefTarget ref;
    // Expects a pointer to the class that registered the field, as Reflection::Instance gives for
    // objects. A pointer to another base of the same object may have a different address and would
    // lead to the wrong memory.
    std::function<void*(void* instance)> address;
    FieldOps ops;
    // For the debug panel.
    std::string category;
    // While this is false, min and max are just their defaults and set no limit.
    bool hasRange = false;
    float min = 0, max = 0;
};

enum class ArgKind : uint8_t { None, Bool, Int, Float, String, Object };

// call is set for every method added through TypeBuilder, whereas callCoroutine is set only
// together with returnsCoroutine. Test the flag before using callCoroutine, because calling an
// empty std::function throws.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool returnsCoroutine = false;
    std::function<void(void* instance, const MethodArg& arg)> call;
    std::function<Coroutine(void* instance, const MethodArg& arg)> callCoroutine;
};

struct TypeInfo {
    enum class Kind { Component, Asset, Struct, Other };
    std::string name;      // short: "Step"
    std::string fullName;  // with namespace: "Game.Step"
    Kind kind = Kind::Other;
    const std::type_info* type = nullptr;
    // Held as a type_info and not as a TypeInfo pointer: types register from static initialisers,
    // whose order across .cpp files is not fixed, so the base may not be registered yet at that
    // moment.
    const std::type_info* baseType = nullptr;
    std::function<std::unique_ptr<Object>()> factory;  // empty for abstract types and records
    std::function<void*()> makeStruct;                 // records: new instance (delete with freeStruct)
    std::function<void(void*)> freeStruct;
    // Null for records, which do not derive from Object.
    void* (*castFromObject)(Object*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* Base() const;
    bool IsA(const TypeInfo* other) const;
    // Own and inherited fields (own first is not promised: bases come first).
    const FieldInfo* FindField(std::string_view field, const TypeInfo** owner = nullptr) const;
    const MethodInfo* FindMethod(std::string_view method, const TypeInfo** owner = nullptr) const;
    void ForEachField(const std::function<void(const FieldInfo&, const TypeInfo&)>& fn) const;
};

template <class C>
class TypeBuilder;

// Specialised by ENGINE_TYPE / ENGINE_STRUCT.
template <class C>
struct Reflect {
    // Fallback for types without a specialisation: they register with no fields and no methods. A
    // specialisation has to be declared before Register or RegisterStruct is instantiated for the
    // type, which is why the macros declare it first.
    static void Build(TypeBuilder<C>&) {}
};

class Reflection {
public:
    template <class C, class Base>
    static bool Register(const char* fullName);
    template <class S>
    static bool RegisterStruct(const char* fullName);
    template <class E>
    static bool RegisterEnum(const char* fullName, std::vector<std::pair<std::string, int64_t>> values);

    static const TypeInfo* FindType(std::string_view name);  // full name first, then short name
    static const TypeInfo* OfType(const std::type_info& type);
    template <class T>
    static const TypeInfo* Of() {
        // Uses the type named in the code, while TypeOf looks at what the object really is at run
        // time.
        return OfType(typeid(T));
    }
    static const TypeInfo* TypeOf(const Object* object);  // the object's dynamic type
    static const EnumInfo* EnumOf(const std::type_info& type);
    static std::vector<const TypeInfo*> AllTypes();
    static bool IsInstanceOf(const Object* object, std::string_view typeName);

    static std::unique_ptr<Object> Create(std::string_view typeName);

    // Fields of objects. Errors are logged with the type and field name; the program goes on.
    static bool SetField(Object* object, std::string_view field, const Json& value,
                         const FieldContext* ctx = nullptr);
    static std::optional<Json> GetField(const Object* object, std::string_view field,
                                        const FieldContext* ctx = nullptr);
    // Sets every member of `fields` (a JSON object); unknown names are warned about. Returns how many were
    // set.
    static int SetFields(Object* object, const Json& fields, const FieldContext* ctx = nullptr);
    static Json GetFields(const Object* object, const FieldContext* ctx = nullptr);
    static void CopyFields(Object* dst, const Object* src, const FieldContext* ctx = nullptr);

    // Records (ENGINE_STRUCT types) to and from JSON, in declared member order; missing members keep their
    // values.
    template <class S>
    static Json ToJson(const S& record, const FieldContext* ctx = nullptr) {
        detail::BeforeSerialize(record);
        return StructToJson(typeid(S), &record, ctx);
    }
    template <class S>
    static bool FromJson(S& record, const Json& json, const FieldContext* ctx = nullptr) {
        // StructFromJson reports an error as text, so an empty string means success. The hook
        // below runs in both cases, and the result is taken beforehand so that it reflects the
        // reading alone.
        bool ok = StructFromJson(typeid(S), &record, json, ctx).empty();
        detail::AfterDeserialize(record);
        return ok;
    }
    static Json StructToJson(const std::type_info& type, const void* record, const FieldContext* ctx);
    // The same in declared member order (for saved records: `ToOrderedJson(record).dump()`).
    template <class S>
    static OrderedJson ToOrderedJson(const S& record, const FieldContext* ctx = nullptr) {
        detail::BeforeSerialize(record);
        return StructToOrderedJson(typeid(S), &record, ctx);
    }
    static OrderedJson StructToOrderedJson(const std::type_info& type, const void* record,
                                           const FieldContext* ctx);
    static std::string StructFromJson(const std::type_info& type, void* record, const Json& json,
                                      const FieldContext* ctx);
    static void StructCopy(const std::type_info& type, void* dst, const void* src, const FieldContext* ctx);

    // Methods by name.
    static bool HasMethod(const Object* object, std::string_view method);
    // False when the object has no such method. Coroutine methods on components are started.
    static bool CallMethod(Object* object, std::string_view method, const MethodArg& arg = {});
    static const MethodInfo* FindMethod(const Object* object, std::string_view method,
                                        void** instance = nullptr);

    // Installed by the content loader: turns an asset reference value into the asset.
    static void SetAssetResolver(AssetResolver resolver);
    static const AssetResolver& GetAssetResolver();

    // Internal.
    static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    static void AddEnum(const std::type_info& type, EnumInfo info);
    // Converts the object to the class that declared a field or method, which is what the stored
    // lambdas cast their void pointer back to. The cast is unchecked, so owner must be the
    // object's own type or one of its bases, such as the owner that FindField and FindMethod
    // report. Gives null for records.
    static void* Instance(const TypeInfo& owner, Object* object) {
        return owner.castFromObject ? owner.castFromObject(object) : nullptr;
    }
};

void SplitTypeName(const char* fullName, std::string& shortName, std::string& full);

// --- Field codecs -------------------------------------------------------------------------------------

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
// These traits match the exact standard templates, whatever the allocator or map comparator. A
// class derived from std::vector or std::map does not match and is handled as a record.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
// An optional value field: JSON null is "no value".
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};

std::string ReadFloats(const Json& j, float* out, int n, const char* const* names);
std::string ReadColor(const Json& j, Color& c);
std::string ReadEnum(const std::type_info& type, const Json& j, int64_t& out);
Object* ResolveRef(const Json& j, const RefTarget& target, const FieldContext* ctx, std::string& error);
Json WriteRef(const Object* o, const RefTarget& target, const FieldContext* ctx);

template <class T>
RefTarget MakeRefTarget() {
    RefTarget r;
    r.type = &typeid(T);
    // The same test as in KindOf, and the two must stay in step. Ref<Object> counts as an asset
    // reference here, because Object is neither GameObject nor a component.
    r.isAsset = !(std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>);
    // A null object is not accepted, because dynamic_cast of null gives null.
    r.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    r.fromGameObject = [](GameObject* go) -> Object* {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            return go;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return go ? go->GetComponent<T>() : nullptr;
        } else {
            (void)go;
            return nullptr;
        }
    };
    return r;
}

template <class T>
constexpr FieldKind KindOf() {
    // bool has to come before the integral test, since bool is an integral type too and would
    // otherwise become Int. Types that match nothing end as Struct, and that includes
    // std::optional, so the codecs must ask for IsOptional before they handle a record.
    if constexpr (std::is_same_v<T, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_enum_v<T>)
        return FieldKind::Enum;
    else if constexpr (std::is_integral_v<T>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<T, double>)
        return FieldKind::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<T, Vec2>)
        return FieldKind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, Vec4>)
        return FieldKind::Vec4;
    else if constexpr (std::is_same_v<T, Vec2i>)
        return FieldKind::Vec2i;
    else if constexpr (std::is_same_v<T, Vec3i>)
        return FieldKind::Vec3i;
    else if constexpr (std::is_same_v<T, Quat>)
        return FieldKind::Quat;
    else if constexpr (std::is_same_v<T, Color>)
        return FieldKind::Color;
    else if constexpr (std::is_same_v<T, Color32>)
        return FieldKind::Color32;
    else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        return (std::is_base_of_v<Component, U> || std::is_same_v<U, GameObject>) ? FieldKind::ObjectRef
                                                                                  : FieldKind::AssetRef;
    } else if constexpr (IsMap<T>::value) {
        static_assert(
            std::is_same_v<typename IsMap<T>::Key, std::string> || std::is_integral_v<typename IsMap<T>::Key>,
            "map fields need string or integer keys");
        return FieldKind::Map;
    } else if constexpr (IsVector<T>::value)
        return FieldKind::List;
    else
        return FieldKind::Struct;
}

template <class T>
Json ToJsonValue(const T& v, const FieldContext* ctx);
template <class T>
std::string FromJsonValue(T& v, const Json& j, const FieldContext* ctx);
template <class T>
void CopyValue(T& dst, const T& src, const FieldContext* ctx);

// Shared by the writing and reading code, so both use the same member names. Shorter vectors use
// the first entries: a Vec2 uses x and y.
inline const char* const kXyzw[] = {"x", "y", "z", "w"};

// J is Json or OrderedJson and is handed down unchanged through lists, maps and optionals. That
// way a record inside a list inside a record still keeps its declared member order when the
// outermost call asked for it.
template <class J, class T>
J ToJsonValueT(const T& v, const FieldContext* ctx) {
    constexpr FieldKind k = KindOf<T>();
    if constexpr (k == FieldKind::Bool || k == FieldKind::Int || k == FieldKind::Float ||
                  k == FieldKind::Double || k == FieldKind::String) {
        (void)ctx;
        return J(v);
    } else if constexpr (k == FieldKind::Enum) {
        // Enums are written as their number, not their name. Changing the numeric value of an
        // enumerator therefore changes what already saved data means.
        return J(static_cast<int64_t>(v));
    } else if constexpr (k == FieldKind::Vec2 || k == FieldKind::Vec3 || k == FieldKind::Vec4 ||
                         k == FieldKind::Vec2i || k == FieldKind::Vec3i || k == FieldKind::Quat) {
        J j = J::object();
        for (int i = 0; i < static_cast<int>(T::length()); ++i)
            j[kXyzw[i]] = v[i];
        return j;
    } else if constexpr (k == FieldKind::Color || k == FieldKind::Color32) {
        J j = J::object();
        j["r"] = v.r;
        j["g"] = v.g;
        j["b"] = v.b;
        j["a"] = v.a;
        return j;
    } else if constexpr (k == FieldKind::ObjectRef || k == FieldKind::AssetRef) {
        using U = typename IsRef<T>::Target;
        // Built once per target type, on first use, and kept for the life of the program, so
        // passing a reference to it is fine.
        static const RefTarget target = MakeRefTarget<U>();
        // WriteRef makes a plain Json, so a reference written as an object has its own members in
        // sorted order even inside an OrderedJson document.
        return J(WriteRef(v.Get(), target, ctx));
    } else if constexpr (k == FieldKind::List) {
        // The cast fixes the template argument to the element type. Without it a
        // std::vector<bool>, whose iterators may hand out a proxy instead of a bool, could deduce
        // the wrong type and end up in the record branch.
        J arr = J::array();
        for (const auto& e : v)
            arr.push_back(ToJsonValueT<J>(static_cast<const typename T::value_type&>(e), ctx));
        return arr;
    } else if constexpr (k == FieldKind::Map) {
        // The two JSON types order integer keys differently. For keys 2 and 10, OrderedJson keeps
        // the map's order, 2 then 10, while Json sorts the decimal strings and puts "10" before
        // "2".
        J obj = J::object();
        for (const auto& [key, value] : v) {
            if constexpr (std::is_same_v<typename IsMap<T>::Key, std::string>) {
                obj[key] = ToJsonValueT<J>(value, ctx);
            } else {
                obj[std::to_string(key)] = ToJsonValueT<J>(value, ctx);
            }
        }
        return obj;
    } else if constexpr (IsOptional<T>::value) {
        return v ? ToJsonValueT<J>(*v, ctx) : J(nullptr);
    } else if constexpr (std::is_same_v<J, OrderedJson>) {
        // Nested records get their hook here. The outermost record does not pass through this
        // function when it is written by Reflection::ToOrderedJson, which calls the hook itself,
        // so it runs once for each record.
        BeforeSerialize(v);
        return Reflection::StructToOrderedJson(typeid(T), &v, ctx);
    } else {
        BeforeSerialize(v);
        return Reflection::StructToJson(typeid(T), &v, ctx);
    }
}

template <class T>
Json ToJsonValue(const T& v, const FieldContext* ctx) {
    return ToJsonValueT<Json>(v, ctx);
}

template <class T>
std::string FromJsonValue(T& v, const Json& j, const FieldContext* ctx) {
    constexpr FieldKind k = KindOf<T>();
    if constexpr (k == FieldKind::Bool) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number())
            v = j.get<double>() != 0;
        else
            return "expected a boolean";
    } else if constexpr (k == FieldKind::Int) {
        // Out of the field's range is refused, not wrapped (nor undefined, for floats).
        using L = std::numeric_limits<T>;
        // The parser stores non-negative whole numbers as unsigned, so this is the usual path for
        // them. For a uint8_t field 255 passes and 256 is refused.
        if (j.is_number_unsigned()) {
            if (j.get<uint64_t>() > static_cast<uint64_t>(L::max())) return "number out of range";
            v = static_cast<T>(j.get<uint64_t>());
        } else if (j.is_number_integer()) {
            // Taken by negative numbers and by values that code built from a signed int, which may
            // be positive. The upper bound is compared as unsigned: the maximum of a uint64_t
            // field would turn into -1 as int64_t, and every positive number would look too large.
            const int64_t i = j.get<int64_t>();
            if (i < static_cast<int64_t>(L::min()) ||
                (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max())))
                return "number out of range";
            v = static_cast<T>(i);
        } else if (j.is_number_float()) {
            // The limit is the first value past the maximum, so fractions just below it still
            // pass. For a uint8_t field 255.9 is below 256.0 and is cut to 255, while 256.0 and
            // -0.5 are refused. For 64-bit fields the maximum already rounds up to that limit as a
            // double. Writing the test as a negated range also refuses NaN, for which both
            // comparisons are false.
            const double d = j.get<double>();
            if (!(d >= static_cast<double>(L::min()) && d < static_cast<double>(L::max()) + 1.0))
                return "number out of range";
            v = static_cast<T>(d);
        } else if (j.is_boolean())
            v = static_cast<T>(j.get<bool>());
        else
            return "expected an integer";
    } else if constexpr (k == FieldKind::Float || k == FieldKind::Double) {
        if (j.is_number())
            v = static_cast<T>(j.get<double>());
        else
            return "expected a number";
    } else if constexpr (k == FieldKind::String) {
        // Null is read as the empty string here, whereas booleans and numbers refuse it.
        if (j.is_string())
            v = j.get<std::string>();
        else if (j.is_null())
            v.clear();
        else
            return "expected a string";
    } else if constexpr (k == FieldKind::Enum) {
        int64_t out = 0;
        // The value is decoded into out first, so the field keeps its old value when ReadEnum
        // reports an error.
        std::string err = ReadEnum(typeid(T), j, out);
        if (!err.empty()) return err;
        v = static_cast<T>(out);
    } else if constexpr (k == FieldKind::Vec2 || k == FieldKind::Vec3 || k == FieldKind::Vec4) {
        // Starts from the current value, so components that ReadFloats does not write stay as they
        // are, and v is assigned only after success. ReadFloats gets the address of x and a count,
        // which relies on the components lying next to each other as floats.
        T tmp = v;
        std::string err = ReadFloats(j, &tmp.x, static_cast<int>(T::length()), kXyzw);
        if (!err.empty()) return err;
        v = tmp;
    } else if constexpr (k == FieldKind::Vec2i || k == FieldKind::Vec3i) {
        // ReadFloats works on floats, so integer vectors take a detour through an array that
        // starts with the current components. Fractions are cut on the way back: 2.7 becomes 2 and
        // -2.7 becomes -2.
        float f[3] = {0, 0, 0};
        for (int i = 0; i < static_cast<int>(T::length()); ++i)
            f[i] = static_cast<float>(v[i]);
        std::string err = ReadFloats(j, f, static_cast<int>(T::length()), kXyzw);
        if (!err.empty()) return err;
        for (int i = 0; i < static_cast<int>(T::length()); ++i)
            v[i] = static_cast<int>(f[i]);
    } else if constexpr (k == FieldKind::Quat) {
        float f[4] = {v.x, v.y, v.z, v.w};
        std::string err = ReadFloats(j, f, 4, kXyzw);
        if (!err.empty()) return err;
        // The array is in x, y, z, w order, but the constructor takes w first, hence f[3] in
        // front.
        v = Quat(f[3], f[0], f[1], f[2]);
    } else if constexpr (k == FieldKind::Color) {
        return ReadColor(j, v);
    } else if constexpr (k == FieldKind::Color32) {
        Color c(v.r / 255.f, v.g / 255.f, v.b / 255.f, v.a / 255.f);
        bool bytes =
            j.is_object() && ((j.contains("r") && j["r"].is_number() && j["r"].get<double>() > 1.0) ||
                              (j.contains("g") && j["g"].is_number() && j["g"].get<double>() > 1.0) ||
                              (j.contains("b") && j["b"].is_number() && j["b"].get<double>() > 1.0));
        if (bytes) {
            // A channel that is missing or not a number keeps its current byte. Reading {"r": 200}
            // into (10, 20, 30, 255) gives (200, 20, 30, 255).
            auto ch = [&](const char* n, uint8_t cur) {
                return j.contains(n) && j[n].is_number() ? static_cast<uint8_t>(j[n].get<double>()) : cur;
            };
            v = Color32(ch("r", v.r), ch("g", v.g), ch("b", v.b), ch("a", v.a));
            return {};
        }
        std::string err = ReadColor(j, c);
        if (!err.empty()) return err;
        // Clamps to 0 and 1, then adds one half so the cast rounds to the nearest byte: 0.5
        // becomes 127.5 + 0.5 = 128.
        auto b = [](float x) { return static_cast<uint8_t>(x <= 0 ? 0 : x >= 1 ? 255 : x * 255.f + 0.5f); };
        v = Color32(b(c.r), b(c.g), b(c.b), b(c.a));
    } else if constexpr (k == FieldKind::ObjectRef || k == FieldKind::AssetRef) {
        using U = typename IsRef<T>::Target;
        static const RefTarget target = MakeRefTarget<U>();
        if (j.is_null()) {
            v.Reset();
            return {};
        }
        // A problem is signalled through err and not by a null result. If no error is set and the
        // object is null or not a U, the dynamic_cast gives null and the reference becomes empty.
        std::string err;
        Object* o = ResolveRef(j, target, ctx, err);
        if (!err.empty()) return err;
        v = Ref<U>(dynamic_cast<U*>(o));
    } else if constexpr (k == FieldKind::List) {
        if (!j.is_array()) return "expected an array";
        // The list is built aside and swapped in at the end, so one bad element leaves the old
        // list whole. Reading [1, "x"] into a list of ints returns "element 1: expected an
        // integer". Elements start from their default value and take nothing over from the old
        // list.
        T tmp;
        tmp.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type e{};
            std::string err = FromJsonValue(e, j[i], ctx);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
            tmp.push_back(std::move(e));
        }
        v = std::move(tmp);
    } else if constexpr (k == FieldKind::Map) {
        using K = typename IsMap<T>::Key;
        if (!j.is_object()) return "expected an object";
        T tmp;
        for (auto it = j.begin(); it != j.end(); ++it) {
            K key{};
            if constexpr (std::is_same_v<K, std::string>) {
                key = it.key();
            } else {
                const std::string& ks = it.key();
                // The whole key must be a number that fits K. An empty key, "12a", " 5" and "+5"
                // are refused, and so is "300" for a uint8_t key, all with the same message.
                auto [p, ec] = std::from_chars(ks.data(), ks.data() + ks.size(), key);
                if (ec != std::errc() || p != ks.data() + ks.size())
                    return "key '" + ks + "' is not a number";
            }
            typename IsMap<T>::Value value{};
            std::string err = FromJsonValue(value, it.value(), ctx);
            if (!err.empty()) return "member " + it.key() + ": " + err;
            // emplace keeps the first entry when two texts give the same number. With "7" and "07"
            // the value of "07" stays, because Json visits its keys in sorted order.
            tmp.emplace(std::move(key), std::move(value));
        }
        v = std::move(tmp);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
            return {};
        }
        // An existing value is the starting point, so a record that names some of its members
        // changes just those. An empty optional starts from a default value. Either way the field
        // is touched only after the read succeeded.
        typename IsOptional<T>::Value tmp = v.value_or(typename IsOptional<T>::Value{});
        std::string err = FromJsonValue(tmp, j, ctx);
        if (!err.empty()) return err;
        v = std::move(tmp);
    } else {
        // Reads straight into the record, without a temporary. The hook runs whether or not there
        // was an error, to let the record rebuild its derived data from whatever its fields now
        // hold.
        std::string err = Reflection::StructFromJson(typeid(T), &v, j, ctx);
        AfterDeserialize(v);
        return err;
    }
    return {};
}

template <class T>
void CopyValue(T& dst, const T& src, const FieldContext* ctx) {
    constexpr FieldKind k = KindOf<T>();
    if constexpr (k == FieldKind::ObjectRef || k == FieldKind::AssetRef) {
        using U = typename IsRef<T>::Target;
        // Without a remap function the copy points at the same object as the source. With one, a
        // reference between two parts of a copied group can lead to the copied part instead of the
        // original. A null reference is never passed to remap.
        Object* o = src.Get();
        if (o && ctx && ctx->remap) o = ctx->remap(o);
        dst = Ref<U>(dynamic_cast<U*>(o));
    } else if constexpr (k == FieldKind::List) {
        T tmp;
        tmp.reserve(src.size());
        // Each element is copied through CopyValue and not by assignment, so references inside
        // records in a list are remapped as well.
        for (const auto& e : src) {
            typename T::value_type d{};
            CopyValue(d, static_cast<const typename T::value_type&>(e), ctx);
            tmp.push_back(std::move(d));
        }
        dst = std::move(tmp);
    } else if constexpr (k == FieldKind::Map) {
        T tmp;
        // tmp[key] creates a default value that CopyValue then fills in place, so the value type
        // needs a default constructor.
        for (const auto& [key, value] : src)
            CopyValue(tmp[key], value, ctx);
        dst = std::move(tmp);
    } else if constexpr (IsOptional<T>::value) {
        if (!src) {
            dst.reset();
        } else {
            typename IsOptional<T>::Value tmp{};
            CopyValue(tmp, *src, ctx);
            dst = std::move(tmp);
        }
    } else if constexpr (k == FieldKind::Struct) {
        // The order matters. The source first brings its saveable fields up to date, then these
        // are copied, then the target rebuilds its own data from them. For a dictionary kept as
        // two lists, the target would otherwise get stale lists or keep its old dictionary.
        BeforeSerialize(src);
        Reflection::StructCopy(typeid(T), &dst, &src, ctx);
        AfterDeserialize(dst);
    } else {
        (void)ctx;
        dst = src;
    }
}

// The lambdas capture nothing, which lets them convert to the plain function pointers in FieldOps.
// T is known only here, so each one must be used with the address of a field of exactly that type.
template <class T>
FieldOps OpsFor() {
    FieldOps ops;
    ops.toOrderedJson = [](const void* f, const FieldContext* ctx) {
        return ToJsonValueT<OrderedJson>(*static_cast<const T*>(f), ctx);
    };
    ops.toJson = [](const void* f, const FieldContext* ctx) {
        return ToJsonValue(*static_cast<const T*>(f), ctx);
    };
    ops.fromJson = [](void* f, const Json& j, const FieldContext* ctx) {
        return FromJsonValue(*static_cast<T*>(f), j, ctx);
    };
    ops.copy = [](void* d, const void* s, const FieldContext* ctx) {
        CopyValue(*static_cast<T*>(d), *static_cast<const T*>(s), ctx);
    };
    return ops;
}

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                       std::is_same_v<D, const char*>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>)
        return ArgKind::Object;
    else
        static_assert(sizeof(D) == 0,
                      "method argument must be bool, int, float, string or an object pointer");
}

template <class A>
struct ArgHolder {
    using D = std::remove_cvref_t<A>;
    // Converts the loosely typed argument to the parameter type of the method. Integers and enums
    // both come from AsInt and are cast without a range check. An object of another class arrives
    // as null, so methods taking an object pointer should be ready for that.
    static auto Get(const MethodArg& a) {
        if constexpr (std::is_same_v<D, bool>)
            return a.AsBool();
        else if constexpr (std::is_enum_v<D>)
            return static_cast<D>(a.AsInt());
        else if constexpr (std::is_integral_v<D>)
            return static_cast<D>(a.AsInt());
        else if constexpr (std::is_floating_point_v<D>)
            return static_cast<D>(a.AsFloat());
        else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
            return a.AsString();
        else if constexpr (std::is_same_v<D, const char*>)
            return a.AsString();
        else
            return dynamic_cast<D>(a.AsObject());
    }
};

template <class C>
void* CastFromObject(Object* o) {
    if constexpr (std::is_base_of_v<Object, C>) {
        // Needed because the Object part of a class with several bases need not lie at its start.
        // The static_cast corrects the address but does not check the type.
        return static_cast<C*>(o);
    } else {
        (void)o;
        return nullptr;
    }
}

}  // namespace detail

// --- Builder ------------------------------------------------------------------------------------------

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M C::*member) {
        // The member's type M decides everything here: its kind, its codecs and, for lists and
        // references, the description of what it holds. A field type that the codecs cannot handle
        // therefore fails while this call is compiled.
        FieldInfo f;
        f.name = std::move(name);
        f.kind = detail::KindOf<M>();
        f.type = &typeid(M);
        if constexpr (detail::IsVector<M>::value) {
            using E = typename detail::IsVector<M>::Element;
            f.elementKind = detail::KindOf<E>();
            f.elementType = &typeid(E);
            if constexpr (detail::IsRef<E>::value)
                f.ref = detail::MakeRefTarget<typename detail::IsRef<E>::Target>();
        } else if constexpr (detail::IsRef<M>::value) {
            f.ref = detail::MakeRefTarget<typename detail::IsRef<M>::Target>();
        } else if constexpr (std::is_enum_v<M> || detail::KindOf<M>() == FieldKind::Struct) {
            f.elementType = &typeid(M);
        }
        // The member pointer is captured, so the lambda finds the same field in each instance. The
        // pointer passed in must have been a C* before it became void*.
        f.address = [member](void* instance) -> void* { return &(static_cast<C*>(instance)->*member); };
        f.ops = detail::OpsFor<M>();
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Debug-panel hints for the last field.
    TypeBuilder& Category(std::string category) {
        // Works on the field added last, so it must follow its Field call:
        // t.Field(...).Category(...).Range(...). Before the first field it does nothing.
        if (!info_.fields.empty()) info_.fields.back().category = std::move(category);
        return *this;
    }
    TypeBuilder& Range(float min, float max) {
        if (!info_.fields.empty()) {
            info_.fields.back().hasRange = true;
            info_.fields.back().min = min;
            info_.fields.back().max = max;
        }
        return *this;
    }

    // One overload takes ordinary methods and the next takes const ones. Both wrap the member
    // pointer in a lambda so that AddMethod needs no second version.
    template <class R, class... A>
    TypeBuilder& Method(std::string name, R (C::*fn)(A...)) {
        return AddMethod<R, A...>(std::move(name), [fn](C* self, auto&&... a) { return (self->*fn)(a...); });
    }
    template <class R, class... A>
    TypeBuilder& Method(std::string name, R (C::*fn)(A...) const) {
        return AddMethod<R, A...>(std::move(name), [fn](C* self, auto&&... a) { return (self->*fn)(a...); });
    }

private:
    template <class R, class... A, class F>
    TypeBuilder& AddMethod(std::string name, F f) {
        static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
        MethodInfo m;
        m.name = std::move(name);
        // The fold over the comma operator is just a way to expand a pack that holds one type
        // here. With no parameter, arg stays None.
        if constexpr (sizeof...(A) == 1) m.arg = (detail::ArgKindOf<A>(), ...);
        // The return type passes on void, a value or a Coroutine alike. A converted argument is a
        // temporary that lives until the method returns, so a method must not keep a reference to
        // it.
        auto invoke = [f](void* instance, const MethodArg& arg) -> decltype(auto) {
            C* self = static_cast<C*>(instance);
            if constexpr (sizeof...(A) == 0) {
                (void)arg;
                return f(self);
            } else {
                return f(self, detail::ArgHolder<A>::Get(arg)...);
            }
        };
        // A coroutine method gets two entry points. callCoroutine hands the Coroutine to the
        // caller, which can then start it. call drops it as soon as the lambda ends, so it is no
        // replacement for starting the coroutine.
        if constexpr (std::is_same_v<R, Coroutine>) {
            m.returnsCoroutine = true;
            m.callCoroutine = [invoke](void* instance, const MethodArg& arg) {
                return invoke(instance, arg);
            };
            m.call = [invoke](void* instance, const MethodArg& arg) { Coroutine c = invoke(instance, arg); };
        } else {
            m.call = [invoke](void* instance, const MethodArg& arg) { (void)invoke(instance, arg); };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // Refers to the entry owned by the registry. The builder is a short-lived helper that exists
    // only during Register or RegisterStruct.
    TypeInfo& info_;
};

template <class C, class Base>
bool Reflection::Register(const char* fullName) {
    static_assert(std::is_base_of_v<Object, C>, "ENGINE_TYPE: the class must derive from engine::Object");
    static_assert(std::is_same_v<C, Base> || std::is_base_of_v<Base, C>, "ENGINE_TYPE: wrong base class");
    auto info = std::make_unique<TypeInfo>();
    SplitTypeName(fullName, info->name, info->fullName);
    info->type = &typeid(C);
    // A class registered with itself as base is a root: it gets no base type, and this is why the
    // assertion above allows C and Base to be equal.
    info->baseType = std::is_same_v<C, Base> ? nullptr : &typeid(Base);
    info->kind = std::is_base_of_v<Component, C>   ? TypeInfo::Kind::Component
                 : std::is_base_of_v<DataAsset, C> ? TypeInfo::Kind::Asset
                                                   : TypeInfo::Kind::Other;
    // The factory stays empty for abstract classes, for classes without a public default
    // constructor, and for Transform and GameObject. Test it before calling. ENGINE_REFLECTED does
    // not help with a private constructor, since its friendship does not extend to this check.
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C> &&
                  !std::is_same_v<C, Transform> && !std::is_same_v<C, GameObject>) {
        info->factory = []() -> std::unique_ptr<Object> { return std::make_unique<C>(); };
    }
    info->castFromObject = &detail::CastFromObject<C>;
    // The type enters the registry first and is filled afterwards, because the builder writes into
    // the stored entry. info is empty after the move, so only added may be used from here on.
    TypeInfo& added = Add(std::move(info));
    TypeBuilder<C> builder(added);
    Reflect<C>::Build(builder);
    return true;
}

template <class S>
bool Reflection::RegisterStruct(const char* fullName) {
    auto info = std::make_unique<TypeInfo>();
    SplitTypeName(fullName, info->name, info->fullName);
    info->type = &typeid(S);
    info->kind = TypeInfo::Kind::Struct;
    // Both functions are set together or not at all. The new instance travels as void*, which
    // cannot be deleted as such, so it has to go back to the freeStruct of the same type.
    if constexpr (std::is_default_constructible_v<S>) {
        info->makeStruct = []() -> void* { return new S(); };
        info->freeStruct = [](void* p) { delete static_cast<S*>(p); };
    }
    TypeInfo& added = Add(std::move(info));
    TypeBuilder<S> builder(added);
    Reflect<S>::Build(builder);
    return true;
}

template <class E>
bool Reflection::RegisterEnum(const char* fullName, std::vector<std::pair<std::string, int64_t>> values) {
    // Enums get no TypeInfo. They are kept apart under their type_info, which is how ReadEnum can
    // be given just typeid(T).
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.name = fullName;
    info.values = std::move(values);
    AddEnum(typeid(E), std::move(info));
    return true;
}

}  // namespace engine

// Two steps are needed: arguments next to ## are not expanded, so a single macro would paste the
// word __COUNTER__ itself and not its number.
#define ENGINE_CAT_INNER_(a, b) a##b
#define ENGINE_CAT_(a, b) ENGINE_CAT_INNER_(a, b)

// Inside a class whose private fields or methods are registered.
#define ENGINE_REFLECTED \
    template <class>     \
    friend struct ::engine::Reflect

// Declares the specialisation, registers through a static variable, then opens the definition of
// Build, so the braces after the macro become its body. The declaration must come first because
// Register uses Reflect<Class>. __COUNTER__ gives each variable its own name, so one .cpp can
// register several types.
#define ENGINE_TYPE(Class, FullName, Base)                                                 \
    template <>                                                                            \
    struct engine::Reflect<Class> {                                                        \
        static void Build(::engine::TypeBuilder<Class>& t);                                \
    };                                                                                     \
    [[maybe_unused]] static const bool ENGINE_CAT_(engine_type_registered_, __COUNTER__) = \
        ::engine::Reflection::Register<Class, Base>(FullName);                             \
    void engine::Reflect<Class>::Build([[maybe_unused]] ::engine::TypeBuilder<Class>& t)

// Works like ENGINE_TYPE but takes no base, so fields inherited from another record are not linked
// through a base type.
#define ENGINE_STRUCT(Struct, FullName)                                                      \
    template <>                                                                              \
    struct engine::Reflect<Struct> {                                                         \
        static void Build(::engine::TypeBuilder<Struct>& t);                                 \
    };                                                                                       \
    [[maybe_unused]] static const bool ENGINE_CAT_(engine_struct_registered_, __COUNTER__) = \
        ::engine::Reflection::RegisterStruct<Struct>(FullName);                              \
    void engine::Reflect<Struct>::Build([[maybe_unused]] ::engine::TypeBuilder<Struct>& t)

// Variadic because braces do not protect commas from the preprocessor: {"Coin", 0} arrives as two
// arguments, and __VA_ARGS__ puts the list back together. No body follows, so the line ends with a
// semicolon.
#define ENGINE_ENUM(Enum, FullName, ...)                                                   \
    [[maybe_unused]] static const bool ENGINE_CAT_(engine_enum_registered_, __COUNTER__) = \
        ::engine::Reflection::RegisterEnum<Enum>(FullName, {__VA_ARGS__})
