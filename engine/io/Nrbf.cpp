/*
 * Writes and reads meshes as binary-formatter record streams. WriteMesh emits one fixed layout,
 * while the reader takes records in a freer order. Reading has two passes, because a reference may
 * name an object that comes later: Run turns the stream into tables of classes, objects and
 * values, then Extract starts at the root, follows references and fills a MeshRecord, which Check
 * validates last. The first failure is kept with its byte position and ends the read, so no partly
 * filled mesh is returned.
 */
#include "engine/io/Nrbf.h"

#include <filesystem>
#include <unordered_map>

#include "engine/io/Binary.h"
#include "engine/io/File.h"
#include "engine/io/IoLog.h"

namespace engine::Nrbf {
namespace {

// The byte that opens a record. The numbers belong to the stream format. Values of members or
// elements declared as primitive follow without such a byte.
enum Record : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// How a member or array element is declared. Some of these are followed by more data, such as a
// primitive type or a class name, which ReadTypeInfo consumes.
enum BinaryType : uint8_t {
    kBtPrimitive = 0,
    kBtString = 1,
    kBtObject = 2,
    kBtSystemClass = 3,
    kBtClass = 4,
    kBtObjectArray = 5,
    kBtStringArray = 6,
    kBtPrimitiveArray = 7,
};

// The format has no type 4, so the range tests below name that gap explicitly.
enum Primitive : uint8_t {
    kPtBoolean = 1,
    kPtByte = 2,
    kPtChar = 3,
    kPtDecimal = 5,
    kPtDouble = 6,
    kPtInt16 = 7,
    kPtInt32 = 8,
    kPtInt64 = 9,
    kPtSByte = 10,
    kPtSingle = 11,
    kPtTimeSpan = 12,
    kPtDateTime = 13,
    kPtUInt16 = 14,
    kPtUInt32 = 15,
    kPtUInt64 = 16,
    kPtNull = 17,
    kPtString = 18,
};

// Shares one number space with the ids in WriteMesh: 1 is the root, 2 the library, 3 to 7 the
// arrays, and elements start at 8.
constexpr int32_t kLibraryId = 2;
// Limits the recursion of ReadRecord through ReadMembers and ReadElements. A top-level record has
// depth 0, so depth 32 still passes and 33 is refused.
constexpr int kMaxDepth = 32;

// ---------------------------------------------------------------------------------------------------------
// Writer: one fixed form. Root members are references to the arrays that follow in member order; array
// elements are inline value records (the first with its member types, the rest by id).

void WriteClassTypeInfo(BinaryWriter& w, std::string_view name) {
    // Name, then library id: the order in which ReadTypeInfo reads them for kBtClass.
    w.WriteString(name);
    w.WriteInt32(kLibraryId);
}

// Writes items as an array of class records with N float members. The callback must fill the
// floats in the order of the member names. nextId is shared between calls, so element ids stay
// unique over the whole stream. An empty list writes the array header alone.
template <class T, size_t N>
void WriteStructArray(BinaryWriter& w, int32_t arrayId, int32_t& nextId, std::string_view cls,
                      const char* const (&members)[N], const std::vector<T>& items,
                      void (*fields)(const T&, float*)) {
    w.WriteByte(kBinaryArray);
    w.WriteInt32(arrayId);
    w.WriteByte(0);  // single-dimensional
    w.WriteInt32(1);
    w.WriteInt32(static_cast<int32_t>(items.size()));
    w.WriteByte(kBtClass);
    WriteClassTypeInfo(w, cls);
    // Zero means that no element has been written yet; real element ids start at 8. For the first
    // array, element 8 carries the full class description, and element 9 then writes just its own
    // id and 8.
    int32_t metaId = 0;
    for (const T& item : items) {
        float f[N];
        fields(item, f);
        int32_t id = nextId++;
        if (metaId == 0) {
            metaId = id;
            w.WriteByte(kClassWithMembersAndTypes);
            w.WriteInt32(id);
            w.WriteString(cls);
            w.WriteInt32(static_cast<int32_t>(N));
            for (const char* m : members)
                w.WriteString(m);
            // All member types come first, then all primitive types, matching the two loops of
            // ReadMemberTypes.
            for (size_t i = 0; i < N; ++i)
                w.WriteByte(kBtPrimitive);
            for (size_t i = 0; i < N; ++i)
                w.WriteByte(kPtSingle);
            w.WriteInt32(kLibraryId);
        } else {
            w.WriteByte(kClassWithId);
            w.WriteInt32(id);
            w.WriteInt32(metaId);
        }
        // The members are declared primitive, so the bare floats follow without record bytes.
        for (size_t i = 0; i < N; ++i)
            w.WriteFloat(f[i]);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reader: parses the whole record stream into a small object table, then walks it from the root.

struct Value {
    // Decides which field counts: kNumber uses number, kRef holds a stream id in id, and kObject
    // holds an index into the object table there. The other two use neither.
    enum Kind : uint8_t { kNone, kNull, kNumber, kRef, kObject };
    double number = 0;
    int32_t id = 0;  // reference id, or index into the object table
    Kind kind = kNone;
};
// 8 bytes of double, 4 of id and 1 of kind are padded to 16. A larger struct would raise the
// memory that the element limit allows.
static_assert(sizeof(Value) == 16, "the element budget assumes 16-byte values");

// Describes a class once; later objects of that class point to it by index. Without types, member
// values are read as full records.
struct ClassMeta {
    std::string name;
    std::vector<std::string> members;
    std::vector<uint8_t> types;       // BinaryType per member; empty when the record has no types
    std::vector<uint8_t> primitives;  // primitive type per member where it applies
};

// What the stream defined under one id. Only class objects have a meta index. Strings are
// registered so that references to them resolve, but their text is not kept and their count is 0.
struct Object {
    enum Kind : uint8_t { kClass, kArray, kString } kind = kClass;
    int meta = -1;
    uint32_t first = 0;  // values live in the parser's pool: [first, first + count)
    uint32_t count = 0;
};

// Used once per stream: Run must have succeeded before Extract is called, since Extract reads the
// finished tables.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> bytes) : r_(bytes) {}

    bool Run() {
        if (r_.ReadByte() != kHeader || r_.Failed()) return Fail("not a binary-formatter stream");
        rootId_ = r_.ReadInt32();
        r_.ReadInt32();  // header id
        int32_t major = r_.ReadInt32();
        int32_t minor = r_.ReadInt32();
        if (r_.Failed()) return Fail("truncated header");
        if (major != 1 || minor != 0) return Fail("unsupported stream version");
        for (;;) {
            uint8_t type = r_.ReadByte();
            if (r_.Failed()) return Fail("truncated stream (no end record)");
            // The end record is the only way to succeed. Bytes after it are not looked at.
            if (type == kMessageEnd) return true;
            Value v;
            if (!ReadRecord(type, v, 0)) return false;
            // Objects have registered themselves by now, so the value itself can be dropped. A
            // null is let through; a bare number or reference has no place at this level.
            if (v.kind == Value::kRef || v.kind == Value::kNumber) return Fail("unexpected top-level record");
        }
    }

    // Arrays that are absent or null leave their list in out empty. The chain stops at the first
    // failure, possibly with some lists filled, so out is usable only after true. Check runs last
    // because it compares the finished lists.
    bool Extract(MeshRecord& out) {
        auto root = objById_.find(rootId_);
        if (root == objById_.end()) return Fail("root object missing");
        const Object& o = objs_[static_cast<size_t>(root->second)];
        if (o.kind != Object::kClass) return Fail("root is not an object");
        const ClassMeta& meta = metas_[static_cast<size_t>(o.meta)];
        std::string_view name = meta.name;
        std::string_view want = "SerializableMeshData";
        // Compares the end of the name, so a class with a namespace in front is accepted as well.
        if (name.size() < want.size() || name.substr(name.size() - want.size()) != want)
            return Fail("not a mesh record (" + meta.name + ")");
        return Vectors(o, "vertices", {"x", "y", "z"}, out.vertices) &&
               Vectors(o, "normals", {"x", "y", "z"}, out.normals) &&
               Vectors(o, "uvs", {"x", "y"}, out.uvs) && Ints(o, "triangles", out.triangles) &&
               Vectors(o, "colors", {"r", "g", "b", "a"}, out.colors) && Check(out);
    }

    const std::string& Error() const { return error_; }

private:
    // Keeps the first reason, as later ones tend to follow from it. Returns false so that callers
    // can fail in one statement. During Extract the position is simply where reading stopped.
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why) + " at byte " + std::to_string(r_.Position());
        return false;
    }

    // One budget covers the whole stream: member names, member values and array elements. Counts
    // are charged before memory is taken for them. Comparing before subtracting prevents
    // wrap-around: with 10 left, 4 leaves 6, and 7 more is refused.
    bool Spend(size_t n) {
        if (n > budget_) return Fail("too many elements");
        budget_ -= n;
        return true;
    }

    // The span points into pool_ and would dangle if the pool grew, so it is for use after
    // parsing.
    std::span<const Value> Values(const Object& o) const { return {pool_.data() + o.first, o.count}; }

    // The index is the table size before the push. Nested objects are registered before the object
    // that holds them, because the holder calls this after its members are read.
    bool AddObject(int32_t id, const Object& obj, Value& out) {
        if (!objById_.emplace(id, static_cast<int32_t>(objs_.size())).second)
            return Fail("duplicate object id");
        out.kind = Value::kObject;
        out.id = static_cast<int32_t>(objs_.size());
        objs_.push_back(obj);
        return true;
    }

    // Stores all numeric kinds as a double. That is exact up to 32 bits; 64-bit integers beyond
    // 2^53 lose low digits, but mesh data needs no more than int32 and float.
    bool ReadPrimitive(uint8_t type, Value& out) {
        out.kind = Value::kNumber;
        switch (type) {
            case kPtBoolean:
                out.number = r_.ReadByte() != 0;
                break;
            case kPtByte:
                out.number = r_.ReadByte();
                break;
            case kPtSByte:
                out.number = r_.ReadSByte();
                break;
            case kPtChar: {
                uint8_t lead = r_.ReadByte();
                // The lead byte of a UTF-8 character gives the number of bytes that follow: 0x41
                // has none, 0xC3 one, 0xE2 two, 0xF0 three. Values from 0x80 to 0xBF cannot start
                // a character. The extra bytes are consumed just to keep the position right.
                int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
                if (extra < 0) return Fail("bad character");
                r_.ReadBytes(static_cast<size_t>(extra));
                out.number = lead;
                break;
            }
            case kPtInt16:
                out.number = r_.ReadInt16();
                break;
            case kPtUInt16:
                out.number = r_.ReadUInt16();
                break;
            case kPtInt32:
                out.number = r_.ReadInt32();
                break;
            case kPtUInt32:
                out.number = r_.ReadUInt32();
                break;
            case kPtInt64:
            case kPtTimeSpan:
            case kPtDateTime:
                out.number = static_cast<double>(r_.ReadInt64());
                break;
            case kPtUInt64:
                out.number = static_cast<double>(r_.ReadUInt64());
                break;
            case kPtSingle:
                out.number = r_.ReadFloat();
                break;
            case kPtDouble:
                out.number = r_.ReadDouble();
                break;
            // Both are stored as text with a length in front. The text is skipped and 0 stands in
            // for it.
            case kPtDecimal:
            case kPtString:
                r_.ReadString();
                out.number = 0;
                break;
            default:
                return Fail("unknown primitive type " + std::to_string(type));
        }
        if (r_.Failed()) return Fail("truncated value");
        return true;
    }

    // A lower bound on the bytes one value takes, used to reject impossible array lengths. Kinds
    // of varying length count as 1.
    static size_t MinPrimitiveSize(uint8_t type) {
        switch (type) {
            case kPtInt16:
            case kPtUInt16:
                return 2;
            case kPtInt32:
            case kPtUInt32:
            case kPtSingle:
                return 4;
            case kPtInt64:
            case kPtUInt64:
            case kPtDouble:
            case kPtTimeSpan:
            case kPtDateTime:
                return 8;
            default:
                return 1;
        }
    }

    // Reads the additional type information that follows a member or element type.
    bool ReadTypeInfo(uint8_t bt, uint8_t& primitive) {
        primitive = 0;
        switch (bt) {
            case kBtPrimitive:
            case kBtPrimitiveArray:
                primitive = r_.ReadByte();
                // Null, 0 and the unused 4 cannot be declared as a type. String is accepted here,
                // whereas an array of primitives in its own record refuses it.
                if (primitive == kPtNull || primitive == 0 || primitive == 4 || primitive > kPtString)
                    return Fail("bad primitive type");
                break;
            // The class names are consumed and dropped, because the record that holds the value
            // names its class itself.
            case kBtSystemClass:
                r_.ReadString();
                break;
            case kBtClass:
                r_.ReadString();
                r_.ReadInt32();
                break;
            case kBtString:
            case kBtObject:
            case kBtObjectArray:
            case kBtStringArray:
                break;
            default:
                return Fail("bad member type " + std::to_string(bt));
        }
        if (r_.Failed()) return Fail("truncated type information");
        return true;
    }

    // Reads the part that the four full class records share: object id, class name, member count
    // and member names.
    bool ReadClassInfo(ClassMeta& meta, int32_t& objectId) {
        objectId = r_.ReadInt32();
        meta.name = r_.ReadString();
        int32_t count = r_.ReadInt32();
        if (r_.Failed()) return Fail("truncated class record");
        // Every member name takes at least one byte.
        if (count < 0 || static_cast<size_t>(count) > r_.Remaining()) return Fail("bad member count");
        // Names are charged here and values again in ReadMembers, so the first object of a class
        // with 3 members costs 6 and a later one costs 3.
        if (!Spend(static_cast<size_t>(count))) return false;
        meta.members.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            meta.members.push_back(r_.ReadString());
        if (r_.Failed()) return Fail("truncated member names");
        return true;
    }

    // The type bytes come as one block and the additional data as a second one, so the types must
    // all be read before the first ReadTypeInfo call.
    bool ReadMemberTypes(ClassMeta& meta) {
        size_t n = meta.members.size();
        meta.types.resize(n);
        meta.primitives.resize(n);
        for (size_t i = 0; i < n; ++i)
            meta.types[i] = r_.ReadByte();
        if (r_.Failed()) return Fail("truncated member types");
        for (size_t i = 0; i < n; ++i) {
            if (!ReadTypeInfo(meta.types[i], meta.primitives[i])) return false;
        }
        return true;
    }

    // Reads the values in declared order and registers the object afterwards. A member that refers
    // back to its own object is stored as a plain reference, so cycles cause no trouble here.
    bool ReadMembers(int metaIndex, int32_t objectId, Value& out, int depth) {
        size_t n = metas_[static_cast<size_t>(metaIndex)].members.size();
        if (!Spend(n)) return false;
        // Nested records append to the pool too, so the slots are taken first and filled by index.
        size_t first = pool_.size();
        pool_.resize(first + n);
        for (size_t i = 0; i < n; ++i) {
            // Looked up again on each turn: a nested record may add a class to metas_ and move its
            // elements, which would leave an older reference dangling.
            const ClassMeta& meta = metas_[static_cast<size_t>(metaIndex)];
            Value v;
            if (!meta.types.empty() && meta.types[i] == kBtPrimitive) {
                if (!ReadPrimitive(meta.primitives[i], v)) return false;
            } else {
                uint8_t type = r_.ReadByte();
                if (r_.Failed()) return Fail("truncated member value");
                // A null run stands for several array elements and cannot fill one member, and the
                // end record is not a value.
                if (type == kObjectNullMultiple || type == kObjectNullMultiple256 || type == kMessageEnd)
                    return Fail("bad member value record");
                if (!ReadRecord(type, v, depth + 1)) return false;
            }
            // Written by index, since nested records may have reallocated the pool.
            pool_[first + i] = v;
        }
        Object obj;
        obj.kind = Object::kClass;
        obj.meta = metaIndex;
        obj.first = static_cast<uint32_t>(first);
        obj.count = static_cast<uint32_t>(n);
        return AddObject(objectId, obj, out);
    }

    // Reads count elements and stores them as one array. Beyond primitives the declared type is
    // not enforced here; Vectors and Ints check the elements they use.
    bool ReadElements(int32_t objectId, size_t count, uint8_t bt, uint8_t primitive, Value& out, int depth) {
        if (!Spend(count)) return false;
        // Dividing avoids an overflow that multiplying count by the size could cause. With 100
        // bytes left, at most 25 int32 values can follow.
        if (bt == kBtPrimitive && count > r_.Remaining() / MinPrimitiveSize(primitive))
            return Fail("array longer than the stream");
        std::vector<Value> values;
        // A null run covers many elements in a few bytes, so a large count can be valid in a short
        // stream. Memory reserved ahead is therefore limited by the bytes that remain.
        values.reserve(std::min(count, r_.Remaining()));
        while (values.size() < count) {
            Value v;
            if (bt == kBtPrimitive) {
                if (!ReadPrimitive(primitive, v)) return false;
                values.push_back(v);
                continue;
            }
            uint8_t type = r_.ReadByte();
            if (r_.Failed()) return Fail("truncated array");
            if (type == kObjectNullMultiple256 || type == kObjectNullMultiple) {
                // The short form has a one-byte count and the other an int32. A negative int32
                // becomes a huge size_t, which the range test below refuses.
                size_t nulls =
                    type == kObjectNullMultiple256 ? r_.ReadByte() : static_cast<size_t>(r_.ReadInt32());
                if (r_.Failed()) return Fail("truncated null run");
                // With 5 elements declared and 2 read, a run of 3 fits and a run of 4 is refused.
                if (nulls == 0 || nulls > count - values.size()) return Fail("bad null run");
                v.kind = Value::kNull;
                values.insert(values.end(), nulls, v);
                continue;
            }
            if (type == kMessageEnd) return Fail("bad array element record");
            if (!ReadRecord(type, v, depth + 1)) return false;
            values.push_back(v);
        }
        Object obj;
        obj.kind = Object::kArray;
        // Elements are gathered in a local list and appended in one go, since nested records add
        // their own values to the pool meanwhile. The start is taken after they are done, which
        // keeps the range unbroken.
        obj.first = static_cast<uint32_t>(pool_.size());
        obj.count = static_cast<uint32_t>(values.size());
        pool_.insert(pool_.end(), values.begin(), values.end());
        return AddObject(objectId, obj, out);
    }

    // Reads the body of one record whose type byte was already consumed, and sets out to a number,
    // reference, null or new object.
    bool ReadRecord(uint8_t type, Value& out, int depth) {
        if (depth > kMaxDepth) return Fail("records nested too deeply");
        // Library records may stand in front of another record, even several in a row. Their id
        // and name are not needed later, so they are skipped until a different type appears.
        while (type == kBinaryLibrary) {
            r_.ReadInt32();
            r_.ReadString();
            type = r_.ReadByte();
            if (r_.Failed()) return Fail("truncated library record");
        }
        switch (type) {
            case kClassWithId: {
                int32_t objectId = r_.ReadInt32();
                int32_t metaId = r_.ReadInt32();
                if (r_.Failed()) return Fail("truncated class record");
                // The id names an earlier object whose record carried the full class description;
                // this record repeats none of it.
                auto it = metaById_.find(metaId);
                if (it == metaById_.end()) return Fail("class record refers to unknown metadata");
                return ReadMembers(it->second, objectId, out, depth);
            }
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes: {
                ClassMeta meta;
                int32_t objectId = 0;
                if (!ReadClassInfo(meta, objectId)) return false;
                bool typed = type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
                if (typed && !ReadMemberTypes(meta)) return false;
                if (type == kClassWithMembers || type == kClassWithMembersAndTypes)
                    r_.ReadInt32();  // library
                if (r_.Failed()) return Fail("truncated class record");
                int index = static_cast<int>(metas_.size());
                metas_.push_back(std::move(meta));
                // Registered before the members are read, so that a nested object of the same
                // class can already refer to it.
                metaById_[objectId] = index;
                return ReadMembers(index, objectId, out, depth);
            }
            case kBinaryObjectString: {
                int32_t objectId = r_.ReadInt32();
                r_.ReadString();
                if (r_.Failed()) return Fail("truncated string record");
                Object obj;
                obj.kind = Object::kString;
                // The object has no values; it exists so that its id is known and cannot be used
                // twice.
                return AddObject(objectId, std::move(obj), out);
            }
            case kBinaryArray: {
                int32_t objectId = r_.ReadInt32();
                uint8_t arrayType = r_.ReadByte();
                int32_t rank = r_.ReadInt32();
                if (r_.Failed()) return Fail("truncated array record");
                if (arrayType > 5 || rank < 1 || rank > 32) return Fail("bad array shape");
                size_t total = 1;
                for (int32_t i = 0; i < rank; ++i) {
                    int32_t len = r_.ReadInt32();
                    if (len < 0) return Fail("negative array length");
                    // Dimensions are flattened, so 2 by 3 gives 6 elements. Testing after each
                    // multiplication keeps the product small enough that the next one cannot
                    // overflow.
                    total *= static_cast<size_t>(len);
                    if (total > kMaxElements) return Fail("too many elements");
                }
                // Array kinds 3 to 5 carry a lower bound per dimension. These must be consumed to
                // reach the element type, but are not used.
                if (arrayType >= 3) {
                    for (int32_t i = 0; i < rank; ++i)
                        r_.ReadInt32();
                }
                uint8_t bt = r_.ReadByte();
                uint8_t primitive = 0;
                if (r_.Failed()) return Fail("truncated array record");
                if (!ReadTypeInfo(bt, primitive)) return false;
                return ReadElements(objectId, total, bt, primitive, out, depth);
            }
            case kArraySinglePrimitive: {
                int32_t objectId = r_.ReadInt32();
                int32_t len = r_.ReadInt32();
                uint8_t primitive = r_.ReadByte();
                if (r_.Failed()) return Fail("truncated array record");
                if (len < 0) return Fail("negative array length");
                if (primitive == 0 || primitive == 4 || primitive >= kPtNull)
                    return Fail("bad primitive type");
                return ReadElements(objectId, static_cast<size_t>(len), kBtPrimitive, primitive, out, depth);
            }
            case kArraySingleObject:
            case kArraySingleString: {
                int32_t objectId = r_.ReadInt32();
                int32_t len = r_.ReadInt32();
                if (r_.Failed()) return Fail("truncated array record");
                if (len < 0) return Fail("negative array length");
                // Elements of both kinds are full records, so strings can be read the same way as
                // objects.
                return ReadElements(objectId, static_cast<size_t>(len), kBtObject, 0, out, depth);
            }
            case kMemberPrimitiveTyped: {
                uint8_t primitive = r_.ReadByte();
                if (r_.Failed()) return Fail("truncated value");
                return ReadPrimitive(primitive, out);
            }
            case kMemberReference:
                out.kind = Value::kRef;
                // The target may not have been read yet, as with the root members that WriteMesh
                // puts before their arrays. Resolve checks the id later.
                out.id = r_.ReadInt32();
                if (r_.Failed()) return Fail("truncated reference");
                return true;
            case kObjectNull:
                out.kind = Value::kNull;
                return true;
            default:
                return Fail("unsupported record type " + std::to_string(type));
        }
    }

    // The object a value stands for, or nullptr for null. False on a dangling reference.
    bool Resolve(const Value& v, const Object*& out) {
        // The pointer leads into objs_, which no longer grows once Run has finished. A number is
        // not an object and fails.
        out = nullptr;
        if (v.kind == Value::kNull || v.kind == Value::kNone) return true;
        if (v.kind == Value::kObject) {
            out = &objs_[static_cast<size_t>(v.id)];
            return true;
        }
        if (v.kind == Value::kRef) {
            auto it = objById_.find(v.id);
            if (it == objById_.end()) return Fail("dangling reference " + std::to_string(v.id));
            out = &objs_[static_cast<size_t>(it->second)];
            return true;
        }
        return Fail("expected an object");
    }

    // The array held by member `name` of o; nullptr when the member is absent or null.
    bool MemberArray(const Object& o, std::string_view name, const Object*& arr) {
        arr = nullptr;
        const ClassMeta& meta = metas_[static_cast<size_t>(o.meta)];
        // Member names and values have the same order, so the index of the name selects the value.
        // The first match wins.
        for (size_t i = 0; i < meta.members.size(); ++i) {
            if (meta.members[i] != name) continue;
            if (!Resolve(Values(o)[i], arr)) return false;
            if (arr && arr->kind != Object::kArray) return Fail(std::string(name) + " is not an array");
            return true;
        }
        return true;
    }

    // Turns an array of class objects into vectors, picking N members by name. The order of
    // members in the stream does not matter, and extra members are ignored. A missing array counts
    // as success and leaves out empty, but a null element inside an array is an error.
    template <class V, size_t N>
    bool Vectors(const Object& root, std::string_view name, const char* const (&fields)[N],
                 std::vector<V>& out) {
        const Object* arr = nullptr;
        if (!MemberArray(root, name, arr)) return false;
        if (!arr) return true;
        out.reserve(arr->count);
        // No class has index -1, so the first element triggers the lookup below.
        int cachedMeta = -1;
        size_t slot[N] = {};
        for (const Value& v : Values(*arr)) {
            const Object* e = nullptr;
            if (!Resolve(v, e)) return false;
            if (!e || e->kind != Object::kClass) return Fail(std::string(name) + " holds a missing element");
            if (e->meta != cachedMeta) {
                // Elements share their class record, so the member positions are looked up once per class.
                const ClassMeta& meta = metas_[static_cast<size_t>(e->meta)];
                for (size_t k = 0; k < N; ++k) {
                    // The member count marks a field that was not found, which the range test
                    // below then catches. For members y, x and wanted fields x, y the slots become
                    // 1 and 0.
                    slot[k] = meta.members.size();
                    for (size_t m = 0; m < meta.members.size(); ++m) {
                        if (meta.members[m] == fields[k]) {
                            slot[k] = m;
                            break;
                        }
                    }
                }
                cachedMeta = e->meta;
            }
            auto members = Values(*e);
            float f[N];
            for (size_t k = 0; k < N; ++k) {
                if (slot[k] >= members.size() || members[slot[k]].kind != Value::kNumber)
                    return Fail(std::string(name) + " element without " + fields[k]);
                f[k] = static_cast<float>(members[slot[k]].number);
            }
            V item;
            // Chosen at compile time, so that only the constructor with N arguments has to exist
            // for V.
            if constexpr (N == 2) {
                item = V(f[0], f[1]);
            } else if constexpr (N == 3) {
                item = V(f[0], f[1], f[2]);
            } else {
                item = V(f[0], f[1], f[2], f[3]);
            }
            out.push_back(item);
        }
        return true;
    }

    // Elements must be numbers held directly in the array; references are not followed here.
    bool Ints(const Object& root, std::string_view name, std::vector<int32_t>& out) {
        const Object* arr = nullptr;
        if (!MemberArray(root, name, arr)) return false;
        if (!arr) return true;
        out.reserve(arr->count);
        for (const Value& v : Values(*arr)) {
            // Numbers arrive as doubles, so whole values have to be proved: 2.5 casts to 2 and
            // differs, while 3000000000 is beyond int32.
            if (v.kind != Value::kNumber || v.number < INT32_MIN || v.number > INT32_MAX ||
                v.number != static_cast<double>(static_cast<int64_t>(v.number)))
                return Fail(std::string(name) + " holds a non-integer");
            out.push_back(static_cast<int32_t>(v.number));
        }
        return true;
    }

    // Normals, uvs and colors may be left out, but otherwise need one entry per vertex. Indices
    // come in threes and start at 0: with 4 vertices, 3 is the highest allowed. A mesh without
    // vertices can have no triangles.
    bool Check(const MeshRecord& m) {
        size_t n = m.vertices.size();
        if (!m.normals.empty() && m.normals.size() != n) return Fail("normals do not match the vertices");
        if (!m.uvs.empty() && m.uvs.size() != n) return Fail("uvs do not match the vertices");
        if (!m.colors.empty() && m.colors.size() != n) return Fail("colors do not match the vertices");
        if (m.triangles.size() % 3 != 0) return Fail("triangle list is not a multiple of 3");
        for (int32_t t : m.triangles) {
            if (t < 0 || static_cast<size_t>(t) >= n) return Fail("triangle index out of range");
        }
        return true;
    }

    BinaryReader r_;
    int32_t rootId_ = 0;
    // What is left of the element limit; it only goes down.
    size_t budget_ = kMaxElements;
    std::vector<ClassMeta> metas_;
    // From the object id of a full class record to its index in metas_.
    std::unordered_map<int32_t, int> metaById_;
    std::vector<Object> objs_;
    // The values of all objects and arrays, held together; an Object refers to its part by start
    // and count.
    std::vector<Value> pool_;
    // From stream id to index in objs_, for references and for finding duplicate ids.
    std::unordered_map<int32_t, int32_t> objById_;
    std::string error_;
};

}  // namespace

// Writes the root, then the five arrays it refers to. Element ids run on from array to array: two
// vertices take 8 and 9, and the first normal gets 10. Empty lists are written as arrays of length
// 0, so the root references have a target.
std::vector<uint8_t> WriteMesh(const MeshRecord& mesh) {
    BinaryWriter w;
    w.WriteByte(kHeader);
    w.WriteInt32(1);   // root id
    w.WriteInt32(-1);  // header id
    // Major version 1 and minor version 0, the pair that Run insists on.
    w.WriteInt32(1);
    w.WriteInt32(0);

    w.WriteByte(kBinaryLibrary);
    w.WriteInt32(kLibraryId);
    w.WriteString(kLibraryName);

    w.WriteByte(kClassWithMembersAndTypes);
    w.WriteInt32(1);
    w.WriteString(kMeshClass);
    // This order is repeated in the types, the type information, the references and the arrays
    // below. A change here has to be made in all of them.
    static const char* const kMembers[] = {"vertices", "normals", "uvs", "triangles", "colors"};
    w.WriteInt32(5);
    for (const char* m : kMembers)
        w.WriteString(m);
    const uint8_t types[] = {kBtClass, kBtClass, kBtClass, kBtPrimitiveArray, kBtClass};
    for (uint8_t t : types)
        w.WriteByte(t);
    // Additional information for the five types above, in the same order: a class name and library
    // id for class arrays, a single type byte for the integer array. Here the names describe the
    // arrays, hence the "[]".
    WriteClassTypeInfo(w, std::string(kVector3Class) + "[]");
    WriteClassTypeInfo(w, std::string(kVector3Class) + "[]");
    WriteClassTypeInfo(w, std::string(kVector2Class) + "[]");
    w.WriteByte(kPtInt32);
    WriteClassTypeInfo(w, std::string(kColorClass) + "[]");
    // The library of the mesh class itself, which comes after all member information.
    w.WriteInt32(kLibraryId);
    // Forward references to the arrays, one per member: vertices is 3 and colors is 7. The ids
    // must match those passed to the array writers below.
    for (int32_t id = 3; id <= 7; ++id) {
        w.WriteByte(kMemberReference);
        w.WriteInt32(id);
    }

    static const char* const kXyz[] = {"x", "y", "z"};
    static const char* const kXy[] = {"x", "y"};
    static const char* const kRgba[] = {"r", "g", "b", "a"};
    int32_t nextId = 8;
    // The plus turns the lambda into a plain function pointer, the form WriteStructArray takes.
    auto v3 = +[](const Vec3& v, float* f) { f[0] = v.x, f[1] = v.y, f[2] = v.z; };
    WriteStructArray<Vec3>(w, 3, nextId, kVector3Class, kXyz, mesh.vertices, v3);
    WriteStructArray<Vec3>(w, 4, nextId, kVector3Class, kXyz, mesh.normals, v3);
    WriteStructArray<Vec2>(
        w, 5, nextId, kVector2Class, kXy, mesh.uvs, +[](const Vec2& v, float* f) { f[0] = v.x, f[1] = v.y; });
    // Integers need no class records, so the values follow the header directly, four bytes each.
    w.WriteByte(kArraySinglePrimitive);
    w.WriteInt32(6);
    w.WriteInt32(static_cast<int32_t>(mesh.triangles.size()));
    w.WriteByte(kPtInt32);
    for (int32_t t : mesh.triangles)
        w.WriteInt32(t);
    WriteStructArray<Color>(
        w, 7, nextId, kColorClass, kRgba, mesh.colors,
        +[](const Color& c, float* f) { f[0] = c.r, f[1] = c.g, f[2] = c.b, f[3] = c.a; });
    // Without this record Run would report the stream as truncated.
    w.WriteByte(kMessageEnd);
    return w.Take();
}

// On failure the reason goes to error when one is given; on success error is left as it was.
// Nothing is logged here.
std::optional<MeshRecord> ReadMesh(std::span<const uint8_t> bytes, std::string* error) {
    Parser p(bytes);
    MeshRecord mesh;
    if (p.Run() && p.Extract(mesh)) return mesh;
    if (error) *error = p.Error();
    return std::nullopt;
}

// Creates the folder before writing and returns false if either step fails. A bare file name needs
// no folder.
bool SaveMesh(const std::string& path, const MeshRecord& mesh) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !File::CreateDirectory(folder.string())) return false;
    return File::WriteAtomic(path, WriteMesh(mesh));
}

// A file that cannot be read is reported through error alone, while one that reads but does not
// parse is logged as well. Callers can thus probe for a mesh without filling the log.
std::optional<MeshRecord> LoadMesh(const std::string& path, std::string* error) {
    auto bytes = File::ReadAllBytes(path);
    if (!bytes) {
        if (error) *error = "file not found: " + path;
        return std::nullopt;
    }
    std::string why;
    auto mesh = ReadMesh(*bytes, &why);
    if (!mesh) {
        io_detail::LogError("Mesh file " + path + " does not read: " + why);
        if (error) *error = why;
    }
    return mesh;
}

}  // namespace engine::Nrbf
