/*
 * Checks that Nrbf writes a mesh as a binary-formatter stream and reads it back unchanged, and
 * that damaged streams end in an error rather than a bad mesh. SmallMesh feeds the writer tests,
 * while ReferencedForm and UntypedForm build by hand streams laid out differently from the
 * writer's, to exercise more of the reader. HeaderThen puts a valid header before a few bytes so
 * that a single fault can be tested alone. The truncation and byte-flip tests run over the first
 * three together. ReadMesh returns an empty optional on failure and explains it in the error
 * string.
 */
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "engine/io/Binary.h"
#include "engine/io/File.h"
#include "engine/io/Nrbf.h"
#include "tests/engine/io/TempDir.h"

namespace engine {
namespace {

// GAME_SOURCE_DIR must be defined by the build as a string, so the golden file is found in the
// source tree.
const std::string kGolden = std::string(GAME_SOURCE_DIR) + "/tests/engine/io/data/small.mesh";

// One triangle whose normals, uvs and colors match its three vertices in number. It is consistent
// as it stands, so a test can spoil one part and know which check answers.
Nrbf::MeshRecord SmallMesh() {
    Nrbf::MeshRecord m;
    m.vertices = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.5f, -0.25f}};
    m.normals = {{0.f, 0.f, -1.f}, {0.f, 0.f, -1.f}, {0.f, 0.f, -1.f}};
    m.uvs = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}};
    m.triangles = {0, 1, 2};
    m.colors = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 0.5f}};
    return m;
}

TEST(Nrbf, GoldenFileRoundTrip) {
    auto bytes = Nrbf::WriteMesh(SmallMesh());
    // With UPDATE_GOLDEN set the file is rewritten before it is read, so the byte comparison then
    // passes by construction. Only a run without it tells whether the format has changed.
    if (std::getenv("UPDATE_GOLDEN")) {
        ASSERT_TRUE(File::WriteAtomic(kGolden, bytes));
    }
    auto golden = File::ReadAllBytes(kGolden);
    ASSERT_TRUE(golden) << kGolden;
    EXPECT_EQ(bytes, *golden);
    std::string error;
    auto back = Nrbf::ReadMesh(*golden, &error);
    ASSERT_TRUE(back) << error;
    // Reading the golden bytes back catches a reader that no longer understands files already
    // saved.
    EXPECT_EQ(*back, SmallMesh());
}

TEST(Nrbf, StreamStartsWithHeaderLibraryAndRootClass) {
    auto bytes = Nrbf::WriteMesh(SmallMesh());
    // The first 17 bytes are the header: record type 0, root id 1, header id -1, then version 1
    // and 0 as little-endian Int32. The last five start the library record, type 12 with id 2.
    const uint8_t header[] = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0};
    ASSERT_GT(bytes.size(), sizeof header);
    EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof header), 0);
    EXPECT_EQ(bytes.back(), 11);  // message end
    // The string is built from a range, so the zero bytes in the stream do not end it and the
    // class names can be searched for.
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("MeshSerializationUtility+SerializableMeshData"), std::string::npos);
    EXPECT_NE(text.find("MeshSerializationUtility+SerializableVector3[]"), std::string::npos);
    EXPECT_NE(text.find("MeshSerializationUtility+SerializableColor"), std::string::npos);
}

TEST(Nrbf, FloatsKeepTheirExactBits) {
    Nrbf::MeshRecord m;
    const float special[] = {
        -0.f,  std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), 0.1f, -123.456f,
        1e-30f};
    // The third component overflows for the largest float, since max times 3 is infinity, so an
    // infinity has to survive the trip as well.
    for (float f : special)
        m.vertices.push_back({f, -f, f * 3});
    auto back = Nrbf::ReadMesh(Nrbf::WriteMesh(m));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->vertices.size(), m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            // Bits are compared because == would accept 0 for -0.
            EXPECT_EQ(std::bit_cast<uint32_t>(back->vertices[i][k]),
                      std::bit_cast<uint32_t>(m.vertices[i][k]));
        }
    }
}

TEST(Nrbf, EmptyAndLargerMeshesRoundTrip) {
    Nrbf::MeshRecord empty;
    auto back = Nrbf::ReadMesh(Nrbf::WriteMesh(empty));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, empty);

    Nrbf::MeshRecord big;
    for (int i = 0; i < 5000; ++i) {
        float f = static_cast<float>(i);
        big.vertices.push_back({f, f * 0.5f, -f});
        big.normals.push_back({0.f, 1.f, 0.f});
        big.uvs.push_back({f / 5000.f, 1.f - f / 5000.f});
    }
    // Stopping at i + 2 < 5000 keeps the largest index at 4999, the last vertex. That gives 4998
    // overlapping triangles, or 14994 indices.
    for (int i = 0; i + 2 < 5000; ++i)
        big.triangles.insert(big.triangles.end(), {i, i + 1, i + 2});
    back = Nrbf::ReadMesh(Nrbf::WriteMesh(big));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, big);
}

// A stream in the other form a formatter may write: elements as references to objects that follow the
// arrays, ids out of order, a null member, an extra member, a library record in the middle and the
// triangles as a general array of Int32.
std::vector<uint8_t> ReferencedForm() {
    BinaryWriter w;
    w.WriteByte(0);
    // The root id. It must match the id of the class record written further down.
    w.WriteInt32(100);
    w.WriteInt32(-1);
    w.WriteInt32(1);
    w.WriteInt32(0);
    // Declares library 50, which the class records and class-typed arrays below name as their own.
    w.WriteByte(12);
    w.WriteInt32(50);
    w.WriteString("Other, Version=1.0.0.0");
    w.WriteByte(5);  // root
    // A class record gives its id, name, member count, member names, a type byte for each member,
    // the details those types need, and its library. The member values follow at once in the same
    // order.
    w.WriteInt32(100);
    w.WriteString("MeshSerializationUtility+SerializableMeshData");
    w.WriteInt32(6);
    for (const char* m : {"extra", "vertices", "normals", "uvs", "triangles", "colors"})
        w.WriteString(m);
    // One byte for each member, in the order of the names: 0 is a primitive, 4 a class and 7 an
    // array of primitives. The details written next follow the same order: a primitive code for 0
    // and 7, a name and a library id for 4.
    const uint8_t types[] = {0, 4, 4, 4, 7, 4};
    for (uint8_t t : types)
        w.WriteByte(t);
    w.WriteByte(8);  // extra: Int32 primitive
    for (const char* c : {"V3[]", "V3[]", "V2[]"}) {
        w.WriteString(c);
        w.WriteInt32(50);
    }
    w.WriteByte(8);
    w.WriteString("C[]");
    w.WriteInt32(50);
    // This is the library of the root class itself; the 50 just before belongs to the colors type.
    w.WriteInt32(50);
    w.WriteInt32(77);  // extra value
    // Record 9 is a reference. It holds only an id, and the array with id 90 comes later in the
    // stream, so the reader cannot resolve it on the spot.
    w.WriteByte(9);
    w.WriteInt32(90);  // vertices
    w.WriteByte(10);   // normals: null
    w.WriteByte(9);
    w.WriteInt32(80);  // uvs
    w.WriteByte(9);
    w.WriteInt32(70);  // triangles
    w.WriteByte(10);   // colors: null
    // vertices: array of 2 references
    w.WriteByte(16);
    // Neither 300 nor 301 has been seen when these elements are read. Their order here, not the
    // order the objects arrive in, decides the vertex order.
    w.WriteInt32(90);
    w.WriteInt32(2);
    w.WriteByte(9);
    w.WriteInt32(300);
    w.WriteByte(9);
    w.WriteInt32(301);
    // uvs: BinaryArray of Class with a null run of 0 (none) and two inline elements
    w.WriteByte(7);
    w.WriteInt32(80);
    // The shape comes first: array kind 0, rank 1, then the length 2. The element type, its class
    // name and its library follow.
    w.WriteByte(0);
    w.WriteInt32(1);
    w.WriteInt32(2);
    w.WriteByte(4);
    w.WriteString("MeshSerializationUtility+SerializableVector2");
    w.WriteInt32(50);
    w.WriteByte(5);
    // Inline objects carry ids too, here negative ones. The next element names -5 to borrow its
    // layout.
    w.WriteInt32(-5);
    w.WriteString("MeshSerializationUtility+SerializableVector2");
    w.WriteInt32(2);
    w.WriteString("y");  // member order differs from the usual
    w.WriteString("x");
    w.WriteByte(0);
    w.WriteByte(0);
    w.WriteByte(11);
    w.WriteByte(11);
    w.WriteInt32(50);
    w.WriteFloat(0.25f);  // y
    w.WriteFloat(0.75f);  // x
    // Record 1 is an object that reuses the members of an earlier one. It gives its own id -6 and
    // the id -5, then only values, so 1 and 0 are again y and x, and the uv is (0, 1).
    w.WriteByte(1);
    w.WriteInt32(-6);
    w.WriteInt32(-5);
    w.WriteFloat(1.f);
    w.WriteFloat(0.f);
    // triangles: BinaryArray of primitive Int32, rank 1
    w.WriteByte(7);
    w.WriteInt32(70);
    w.WriteByte(0);
    w.WriteInt32(1);
    // The length is 3, followed by type 0 with code 8 for Int32. Primitive elements have no record
    // byte of their own, so three bare integers end the array.
    w.WriteInt32(3);
    w.WriteByte(0);
    w.WriteByte(8);
    // The indices 1, 0, 1 stay below the two vertices of this mesh, so they pass the range check.
    w.WriteInt32(1);
    w.WriteInt32(0);
    w.WriteInt32(1);
    // the vertex objects, the second first; a library record between them
    w.WriteByte(5);
    // 301 must come before 300, because 300 takes its member layout from it.
    w.WriteInt32(301);
    w.WriteString("MeshSerializationUtility+SerializableVector3");
    w.WriteInt32(3);
    for (const char* m : {"x", "y", "z"})
        w.WriteString(m);
    for (int i = 0; i < 3; ++i)
        w.WriteByte(0);
    for (int i = 0; i < 3; ++i)
        w.WriteByte(11);
    w.WriteInt32(50);
    w.WriteFloat(4.f);
    w.WriteFloat(5.f);
    w.WriteFloat(6.f);
    w.WriteByte(12);
    w.WriteInt32(51);
    w.WriteString("Unused");
    // Object 300 borrows the layout of 301 and gives only its three values, which end up as the
    // first vertex.
    w.WriteByte(1);
    w.WriteInt32(300);
    w.WriteInt32(301);
    w.WriteFloat(1.f);
    w.WriteFloat(2.f);
    w.WriteFloat(3.f);
    w.WriteByte(11);
    return w.Take();
}

TEST(Nrbf, ReadsTheReferencedFormWithNulls) {
    std::string error;
    // The null members come back as empty arrays, and the extra member and the spare library leave
    // no trace in the mesh.
    auto m = Nrbf::ReadMesh(ReferencedForm(), &error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->vertices.size(), 2u);
    EXPECT_EQ(m->vertices[0], Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(m->vertices[1], Vec3(4.f, 5.f, 6.f));
    EXPECT_TRUE(m->normals.empty());
    EXPECT_TRUE(m->colors.empty());
    ASSERT_EQ(m->uvs.size(), 2u);
    // The stream held y = 0.25 before x = 0.75, so this fails if members are matched by position
    // instead of by name.
    EXPECT_EQ(m->uvs[0], Vec2(0.75f, 0.25f));
    EXPECT_EQ(m->uvs[1], Vec2(0.f, 1.f));
    EXPECT_EQ(m->triangles, (std::vector<int32_t>{1, 0, 1}));
}

// Records without member types: their values come as typed primitive records; a string member and a
// string array ride along and are skipped.
std::vector<uint8_t> UntypedForm() {
    BinaryWriter w;
    w.WriteByte(0);
    w.WriteInt32(1);
    w.WriteInt32(-1);
    w.WriteInt32(1);
    w.WriteInt32(0);
    w.WriteByte(3);  // ClassWithMembers, no types
    w.WriteInt32(1);
    // The namespace differs from the one the writer uses, yet the root is still expected to be
    // taken as a mesh.
    w.WriteString("Some.Namespace.SerializableMeshData");
    // Only vertices of the mesh arrays is present. The others have to default to empty instead of
    // failing the read.
    w.WriteInt32(3);
    w.WriteString("name");
    w.WriteString("vertices");
    w.WriteString("tags");
    // The library id of the root. No library record with id 2 appears in this stream, and the read
    // must still succeed.
    w.WriteInt32(2);
    w.WriteByte(6);  // name: inline string
    w.WriteInt32(10);
    w.WriteString("head");
    w.WriteByte(16);  // vertices: inline object array
    w.WriteInt32(11);
    w.WriteInt32(1);
    // A system class record has no library id, so its values follow straight after the member
    // names.
    w.WriteByte(2);  // SystemClassWithMembers element
    w.WriteInt32(12);
    w.WriteString("V3");
    w.WriteInt32(3);
    for (const char* m : {"x", "y", "z"})
        w.WriteString(m);
    for (float f : {7.f, 8.f, 9.f}) {
        // With no declared types, each float has to announce itself: 8 for a typed primitive, 11
        // for Single, then the four bytes.
        w.WriteByte(8);
        w.WriteByte(11);
        w.WriteFloat(f);
    }
    w.WriteByte(17);  // tags: string array with a null run
    w.WriteInt32(13);
    w.WriteInt32(3);
    w.WriteByte(6);
    w.WriteInt32(14);
    w.WriteString("a");
    // Record 13 is a run of nulls with its count in one byte. One string and two nulls fill the
    // declared length of 3.
    w.WriteByte(13);
    w.WriteByte(2);
    w.WriteByte(11);
    return w.Take();
}

TEST(Nrbf, ReadsRecordsWithoutMemberTypes) {
    std::string error;
    auto m = Nrbf::ReadMesh(UntypedForm(), &error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->vertices.size(), 1u);
    EXPECT_EQ(m->vertices[0], Vec3(7.f, 8.f, 9.f));
    EXPECT_TRUE(m->triangles.empty());
}

TEST(Nrbf, TruncationAtEveryOffsetIsAnError) {
    for (const auto& bytes : {Nrbf::WriteMesh(SmallMesh()), ReferencedForm(), UntypedForm()}) {
        // Goes through the proper prefixes, from no bytes to all but the last. The longest lacks
        // only the message end, so the reader has to insist on that record as well.
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::string error;
            EXPECT_FALSE(Nrbf::ReadMesh(std::span<const uint8_t>(bytes.data(), n), &error)) << n;
            EXPECT_FALSE(error.empty()) << n;
        }
    }
}

TEST(Nrbf, FlippedBytesNeverGiveABrokenMesh) {
    for (const auto& bytes : {Nrbf::WriteMesh(SmallMesh()), ReferencedForm(), UntypedForm()}) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The masks flip the lowest bit, the highest bit, the whole byte, and all but the
            // highest bit. That turns ids, counts and type codes into near misses as well as huge
            // or negative values.
            for (uint8_t mask : {0x01, 0x80, 0xFF, 0x7F}) {
                auto copy = bytes;
                copy[i] ^= mask;
                std::string error;
                auto m = Nrbf::ReadMesh(copy, &error);
                // A flipped byte may still leave a readable stream, for instance when it sits in a
                // float, so success is allowed. A refusal must say why.
                if (!m) {
                    EXPECT_FALSE(error.empty());
                    continue;
                }
                // Whatever reads must be a usable mesh.
                EXPECT_EQ(m->triangles.size() % 3, 0u);
                // A negative index becomes a huge size_t in the cast, so this one comparison
                // rejects both ends of the range.
                for (int32_t t : m->triangles)
                    EXPECT_LT(static_cast<size_t>(t), m->vertices.size());
                EXPECT_TRUE(m->normals.empty() || m->normals.size() == m->vertices.size());
            }
        }
    }
}

// The header names object 1 as the root with version 1.0, and the tail starts at byte 17. Cases
// that give their record id 1 are therefore describing the root.
std::vector<uint8_t> HeaderThen(std::initializer_list<uint8_t> tail) {
    std::vector<uint8_t> b = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    b.insert(b.end(), tail);
    return b;
}

// Lengths are checked before they are trusted for memory or loops. The long array claims 4096
// Int32 values, 16384 bytes, with four bytes behind it. The null run puts 3 nulls into an array of
// 2. The rank product is 65535 times 65535, or 4294836225, which would wrap to -131071 in a signed
// 32-bit integer.
TEST(Nrbf, HostileStreamsFailFast) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Only the start of the message, since the reader may add details after it.
        const char* error;
    } cases[] = {
        {"empty", {}, "not a binary-formatter stream"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a binary-formatter stream"},
        {"version", {0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 11}, "unsupported stream version"},
        {"no root", HeaderThen({11}), "root object missing"},
        {"huge primitive array", HeaderThen({15, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 8, 0, 0, 0, 0}),
         "too many elements"},
        {"long primitive array", HeaderThen({15, 1, 0, 0, 0, 0x00, 0x10, 0x00, 0x00, 8, 0, 0, 0, 0}),
         "array longer than the stream"},
        {"huge null run", HeaderThen({16, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 14, 0xFF, 0xFF, 0xFF, 0x7F}),
         "too many elements"},
        {"null run past the end", HeaderThen({16, 1, 0, 0, 0, 2, 0, 0, 0, 13, 3, 11}), "bad null run"},
        {"negative length", HeaderThen({16, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), "negative array length"},
        {"rank product", HeaderThen({7, 1, 0, 0, 0, 2, 2, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}),
         "too many elements"},
        {"unknown record", HeaderThen({21}), "unsupported record type 21"},
        {"bad primitive", HeaderThen({8, 4, 0}), "unknown primitive type 4"},
        {"unknown metadata", HeaderThen({1, 1, 0, 0, 0, 9, 0, 0, 0}),
         "class record refers to unknown metadata"},
        {"top-level reference", HeaderThen({9, 1, 0, 0, 0, 11}), "unexpected top-level record"},
        {"member count", HeaderThen({5, 1, 0, 0, 0, 1, 'A', 0xFF, 0xFF, 0xFF, 0x7F}), "bad member count"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Nrbf::ReadMesh(c.bytes, &error)) << c.name;
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << c.name << ": " << error;
    }
}

TEST(Nrbf, DeeplyNestedRecordsAreRefused) {
    // Object arrays of one element, each holding the next array inline.
    std::vector<uint8_t> b = HeaderThen({});
    // Each round writes record type 16, the id i + 1 in four little-endian bytes and the length 1.
    // For i = 299 the id is 300, written 2C 01 00 00. The first array has id 1 and so is the root.
    for (int i = 0; i < 10000; ++i) {
        b.push_back(16);
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<uint8_t>((i + 1) >> (8 * k)));
        b.insert(b.end(), {1, 0, 0, 0});
    }
    // A null as the innermost element and the message end complete the stream, so depth is the
    // only thing left to refuse.
    b.push_back(10);
    b.push_back(11);
    std::string error;
    EXPECT_FALSE(Nrbf::ReadMesh(b, &error));
    EXPECT_EQ(error.substr(0, 26), "records nested too deeply ");
}

TEST(Nrbf, InconsistentMeshesAreErrors) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(Nrbf::MeshRecord&);
        const char* error;
    } cases[] = {
        {"index", [](Nrbf::MeshRecord& m) { m.triangles[1] = 3; }, "triangle index out of range"},
        {"negative", [](Nrbf::MeshRecord& m) { m.triangles[0] = -1; }, "triangle index out of range"},
        {"count", [](Nrbf::MeshRecord& m) { m.triangles.push_back(0); },
         "triangle list is not a multiple of 3"},
        {"normals", [](Nrbf::MeshRecord& m) { m.normals.pop_back(); }, "normals do not match the vertices"},
        {"colors", [](Nrbf::MeshRecord& m) { m.colors.push_back({}); }, "colors do not match the vertices"},
    };
    for (const auto& c : cases) {
        auto m = SmallMesh();
        c.spoil(m);
        std::string error;
        // The writer stores an inconsistent mesh as it is; the checks are made on reading.
        EXPECT_FALSE(Nrbf::ReadMesh(Nrbf::WriteMesh(m), &error)) << c.name;
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << c.name;
    }
    // Attributes may be left out altogether.
    auto m = SmallMesh();
    m.normals.clear();
    m.colors.clear();
    EXPECT_TRUE(Nrbf::ReadMesh(Nrbf::WriteMesh(m)));
}

TEST(Nrbf, OtherClassAsRootIsRefused) {
    auto bytes = Nrbf::WriteMesh(SmallMesh());
    std::string text(bytes.begin(), bytes.end());
    size_t at = text.find("SerializableMeshData");
    ASSERT_NE(at, std::string::npos);
    // One letter is replaced in place, so the length stored before the name stays right and only
    // the name check can fail. The offset found in the text is valid for the bytes because one is
    // a copy of the other.
    bytes[at] = 'X';
    std::string error;
    EXPECT_FALSE(Nrbf::ReadMesh(bytes, &error));
    EXPECT_NE(error.find("not a mesh record"), std::string::npos);
}

TEST(Nrbf, FilesSaveAndLoad) {
    test::TempDataDir dir;
    std::string path = dir / "MeshData/4/head.mesh";
    // The test does not make the MeshData/4 folders first, and the save is expected to succeed all
    // the same.
    ASSERT_TRUE(Nrbf::SaveMesh(path, SmallMesh()));
    auto back = Nrbf::LoadMesh(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, SmallMesh());
    std::string error;
    EXPECT_FALSE(Nrbf::LoadMesh(dir / "MeshData/4/Hair", &error));
    EXPECT_EQ(error, "file not found: " + (dir / "MeshData/4/Hair"));
    ASSERT_TRUE(File::WriteAtomic(path, std::string_view("junk")));
    // The file exists this time, so the message comes from reading its contents and not from the
    // missing-file check.
    EXPECT_FALSE(Nrbf::LoadMesh(path, &error));
    EXPECT_EQ(error.substr(0, 29), "not a binary-formatter stream");
}

}  // namespace
}  // namespace engine
