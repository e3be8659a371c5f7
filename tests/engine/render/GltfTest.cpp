/*
 * Feeds small hand-built glTF documents to the loader and checks the meshes, nodes and skins that
 * come out. One group of helpers packs numbers into a byte buffer and writes the matching JSON
 * around it, with the buffer embedded as base64, placed beside the file or put into a binary
 * container. The tests load the result from memory or disk and compare it with values worked out
 * by hand, above all the mirroring in X that takes glTF's right-handed space to the engine's
 * left-handed one. Broken documents are made by altering one spot of a good one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"

using namespace engine;

namespace {

// Takes three bytes at a time as one 24-bit number and writes it as four characters of 6 bits. For
// example, the single byte 1 becomes 0x010000, whose top two groups are 0 and 16, giving "AQ==".
std::string Base64(const std::vector<uint8_t>& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // The bound is written as i + 2 < size because size - 2 would wrap around for inputs shorter
    // than two bytes.
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += {t[(v >> 18) & 63], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    // One byte left over fills two characters and two bytes fill three; '=' makes the group up to
    // four. With nothing left over neither branch runs.
    if (i + 1 == in.size()) {
        const uint32_t v = in[i] << 16;
        out += {t[(v >> 18) & 63], t[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
        out += {t[(v >> 18) & 63], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
    }
    return out;
}

// Appends the raw bytes of each value. T is named by the caller, as it fixes the width in the
// buffer, and memcpy copes with any alignment. The bytes go in host order, which matches glTF's
// little-endian data on a little-endian machine.
template <class T>
void Put(std::vector<uint8_t>& buf, std::initializer_list<T> values) {
    for (T v : values) {
        const size_t at = buf.size();
        buf.resize(at + sizeof(T));
        std::memcpy(buf.data() + at, &v, sizeof(T));
    }
}

// One triangle with normals, UVs, a morph target named "lift" and a two-joint skin.
std::string TriangleGltf(const std::string& bufferUri = "", int indexAccessorCount = 3) {
    // The offsets noted beside each line must agree with the byteOffset entries in the JSON below.
    // The three indices take 6 bytes, and a fourth, unused one pads them to 8 so that the floats
    // after them start at 104, a multiple of four. The total is 200 + 128 = 328, the buffer's
    // byteLength.
    std::vector<uint8_t> b;
    Put<float>(b, {0, 0, 0, 1, 0, 0, 0, 1, 0});                        // 0: positions (36 bytes)
    Put<float>(b, {0, 0, 1, 0, 0, 1, 0, 0, 1});                        // 36: normals
    Put<float>(b, {0, 0, 1, 0, 0, 1});                                 // 72: uvs (24)
    Put<uint16_t>(b, {0, 1, 2, 0});                                    // 96: indices (6 + pad)
    Put<float>(b, {0, 0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 0});               // 104: morph deltas (36)
    Put<uint8_t>(b, {0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1});             // 140: joints (12)
    Put<float>(b, {1, 0, 0, 0, 1, 0, 0, 0, 0.4f, 0.3f, 0.2f, 0.1f});   // 152: weights (48)
    // glTF stores matrices column by column, so the translation is the last group of four: the
    // second matrix moves by -2 in x, the inverse of a joint standing at x = 2.
    Put<float>(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  0, 0, 1,    // 200: inverse bind 0 (128 in all)
                   1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 0, 0, 1});  // inverse bind 1 (joint at x=2)
    // A given address replaces the embedded data, and the bytes built above are then not part of
    // the document. The caller has to supply them, or expects the load to fail.
    const std::string uri =
        bufferUri.empty() ? "data:application/octet-stream;base64," + Base64(b) : bufferUri;
    // Two values are spliced into otherwise fixed JSON: the buffer's address and the index count.
    // Raising the count alone makes the accessor claim more than its view holds: 9 indices need 18
    // bytes, the view has 6.
    return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0, 1]}],
  "nodes": [
    {"name": "Body", "mesh": 0, "skin": 0, "translation": [1, 2, 3]},
    {"name": "Hip", "children": [2], "matrix": [2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1]},
    {"name": "Knee", "translation": [2, 0, 0], "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 3, 4]}
  ],
  "skins": [{"joints": [1, 2], "inverseBindMatrices": 7}],
  "meshes": [{"name": "Tri", "extras": {"targetNames": ["lift"]},
    "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "JOINTS_0": 5, "WEIGHTS_0": 6},
                    "indices": 3, "targets": [{"POSITION": 4}]}]}],
  "buffers": [{"byteLength": 328, "uri": ")" +
           uri + R"("}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 36},
    {"buffer": 0, "byteOffset": 72, "byteLength": 24},
    {"buffer": 0, "byteOffset": 96, "byteLength": 6},
    {"buffer": 0, "byteOffset": 104, "byteLength": 36},
    {"buffer": 0, "byteOffset": 140, "byteLength": 12},
    {"buffer": 0, "byteOffset": 152, "byteLength": 48},
    {"buffer": 0, "byteOffset": 200, "byteLength": 128}
  ],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
    {"bufferView": 3, "componentType": 5123, "count": )" +
           std::to_string(indexAccessorCount) + R"(, "type": "SCALAR"},
    {"bufferView": 4, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 5, "componentType": 5121, "count": 3, "type": "VEC4"},
    {"bufferView": 6, "componentType": 5126, "count": 3, "type": "VEC4"},
    {"bufferView": 7, "componentType": 5126, "count": 2, "type": "MAT4"}
  ]
})";
}

// Views the string's bytes without copying, so the string must outlive the span. A temporary
// passed straight into a load call lasts until that call has returned.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Compares each component separately, so a failure names the axis that is off, and the test
// carries on after it.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Gltf, TriangleWithMorphTargetAndSkinConvertsToLeftHanded) {
    const std::string doc = TriangleGltf();
    std::string err;
    auto model = LoadGltfFromMemory(Bytes(doc), "", &err);
    // Fatal on purpose: the lines after it look into the model, which does not exist if the load
    // failed.
    ASSERT_TRUE(model.has_value()) << err;
    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& m = *model->meshes[0];
    EXPECT_EQ(m.GetName(), "Tri");
    ASSERT_EQ(m.GetVertexCount(), 3);
    // X is mirrored; winding kept (it turns clockwise in the mirrored space).
    ExpectNear(m.GetVertices()[1], Vec3(-1, 0, 0));
    // A normal along Z has no X part, so the mirror leaves it alone.
    ExpectNear(m.GetNormals()[0], Vec3(0, 0, 1));
    EXPECT_EQ(m.GetTriangles(), (std::vector<int>{0, 1, 2}));
    // V flipped.
    EXPECT_FLOAT_EQ(m.GetUV0()[2].y, 0.f);
    // The first vertex stores v = 0, which becomes 1 - 0 = 1; the third stores 1 and becomes 0.
    EXPECT_FLOAT_EQ(m.GetUV0()[0].y, 1.f);
    EXPECT_EQ(m.GetTangents().size(), 3u);  // generated from UVs
    // The name comes from targetNames in the mesh's extras. The target turns into a shape with a
    // single frame at weight 100, the full effect.
    ASSERT_EQ(m.GetBlendShapeIndex("lift"), 0);
    EXPECT_EQ(m.GetBlendShapeFrameWeight(0, 0), 100.f);
    ExpectNear(m.GetBlendShapeFrame(0, 0)->deltaVertices[0], Vec3(0, 0.5f, 0));
    ASSERT_EQ(m.GetBoneWeights().size(), 3u);
    EXPECT_EQ(m.GetBoneWeights()[1].boneIndex0, 1);
    const BoneWeight& w = m.GetBoneWeights()[2];  // every slot in its place
    EXPECT_EQ((std::vector<int>{w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3}),
              (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ((std::vector<float>{w.weight0, w.weight1, w.weight2, w.weight3}),
              (std::vector<float>{0.4f, 0.3f, 0.2f, 0.1f}));
    ASSERT_EQ(m.GetBindPoses().size(), 2u);
    // Column 3 of the matrix holds the translation.
    ExpectNear(Vec3(m.GetBindPoses()[1][3]), Vec3(2, 0, 0));  // translation -2 in x, mirrored

    ASSERT_EQ(model->nodes.size(), 3u);
    ExpectNear(model->nodes[0].position, Vec3(-1, 2, 3));
    EXPECT_EQ(model->nodes[0].mesh, 0);
    // The parent link is worked out from the other side: node 1 lists node 2 among its children.
    EXPECT_EQ(model->nodes[2].parent, 1);
    // 90 degrees about Y stays 90 degrees about Y, turning the other way.
    EXPECT_NEAR(model->nodes[2].rotation.y, -0.7071068f, 1e-5);
    // Mirroring an axis changes the sign of positions and turns, but a scale along that axis keeps
    // its size and sign.
    ExpectNear(model->nodes[2].scale, Vec3(2, 3, 4));
    // A node placed by a matrix: its translation mirrored, its scale and rotation taken apart.
    ExpectNear(model->nodes[1].position, Vec3(-1, 0, 0));
    ExpectNear(model->nodes[1].scale, Vec3(2, 1, 1));
    // A quaternion and its negative are the same rotation, so no rotation may show as w = 1 or w =
    // -1.
    EXPECT_NEAR(std::fabs(model->nodes[1].rotation.w), 1.f, 1e-5f);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{1, 2}));
    EXPECT_EQ(model->roots, (std::vector<int>{0, 1}));
}

// A file without normals gets them computed, facing the way the converted triangle faces.
// Without scenes, the roots are the nodes nobody parents.
TEST(Gltf, WithoutScenesTheRootsAreTheParentlessNodes) {
    std::string doc = TriangleGltf();
    // Replaces the first place where the text occurs. The text must be there: when find fails,
    // replace throws because the position is past the end.
    auto cut = [&](const std::string& part, const std::string& with = "") {
        doc.replace(doc.find(part), part.size(), with);
    };
    cut(R"("scene": 0,)");
    cut(R"("scenes": [{"nodes": [0, 1]}],)");
    // Hands node 2 from Hip to Body. The next cut includes "matrix" in its search text, so it hits
    // Hip's list and not the one just added to Body. Leaving both would give node 2 two parents.
    cut(R"({"name": "Body",)", R"({"name": "Body", "children": [2],)");
    cut(R"("children": [2], "matrix")", R"("matrix")");
    std::string err;
    auto model = LoadGltfFromMemory(Bytes(doc), "", &err);
    ASSERT_TRUE(model.has_value()) << err;
    EXPECT_EQ(model->nodes[2].parent, 0);
    // Nodes 0 and 1 are nobody's children, so they become the roots in index order, while node 2
    // hangs under Body.
    EXPECT_EQ(model->roots, (std::vector<int>{0, 1}));
}

TEST(Gltf, MissingNormalsAreComputedFromTheTriangles) {
    std::string doc = TriangleGltf();
    const std::string normals = R"("NORMAL": 1, )";
    doc.erase(doc.find(normals), normals.size());
    auto model = LoadGltfFromMemory(Bytes(doc), "");
    ASSERT_TRUE(model.has_value());
    const auto& mesh = model->meshes[0];
    const auto& v = mesh->GetVertices();
    // Works the expected normal out from the converted positions and the kept winding: (-1, 0, 0)
    // x (0, 1, 0) is (0, 0, -1). The triangle is flat, so its three vertices share that normal.
    const Vec3 face = glm::normalize(glm::cross(v[1] - v[0], v[2] - v[0]));
    ASSERT_EQ(mesh->GetNormals().size(), 3u);
    for (const Vec3& n : mesh->GetNormals())
        ExpectNear(n, face);
}

TEST(Gltf, BadFilesFailWithAReason) {
    struct Case {
        const char* what;
        std::string doc;
        const char* reason;  // part of the error
    };
    auto replaced = [](std::string doc, const std::string& from, const std::string& to) {
        doc.replace(doc.find(from), from.size(), to);
        return doc;
    };
    // Each entry damages one thing and names a fragment of the message it must cause. The document
    // has eight accessors, 0 to 7, so index 8 is the first one past the list.
    const Case cases[] = {
        {"not json", "{ this is not json", "parse error"},
        {"index count past the buffer view", TriangleGltf("", 9), "indices read past their buffer"},
        {"buffer outside the folder", TriangleGltf("../secret.bin"), "secret.bin"},
        {"index accessor past the list", replaced(TriangleGltf(), R"("indices": 3)", R"("indices": 8)"),
         "indices accessor"},
    };
    for (const Case& c : cases) {
        std::string err;
        // The temporary folder is passed as the base against which a buffer's relative address is
        // resolved.
        EXPECT_FALSE(LoadGltfFromMemory(Bytes(c.doc), ::testing::TempDir(), &err).has_value()) << c.what;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    }
    // A path that cannot be opened yields no model, even when the caller passes no string for the
    // reason.
    EXPECT_FALSE(LoadGltf("/no/such/file.gltf").has_value());
}

TEST(Gltf, ExternalBufferBesideTheFileAndResourcesLoader) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "gltf_fixture";
    // Succeeds as well when the folder is left from an earlier run.
    fs::create_directories(dir);
    // Write the buffer out of the embedded one.
    auto embedded = LoadGltfFromMemory(Bytes(TriangleGltf()), "");
    ASSERT_TRUE(embedded.has_value());
    const std::string doc = TriangleGltf();
    // The data starts right after the 7 characters of "base64," and runs up to the quote that
    // closes the address.
    const auto start = doc.find("base64,") + 7;
    const auto end = doc.find('"', start);
    const std::string b64 = doc.substr(start, end - start);
    std::vector<uint8_t> bin;
    {
        // Decode by re-reading through the loader is not possible; decode by hand.
        auto val = [](char c) -> int {
            // Turns a character back into its 6-bit value. Anything else gives -1, which includes
            // the '=' padding and so ends the loop below.
            if (c >= 'A' && c <= 'Z') return c - 'A';
            if (c >= 'a' && c <= 'z') return c - 'a' + 26;
            if (c >= '0' && c <= '9') return c - '0' + 52;
            return c == '+' ? 62 : c == '/' ? 63 : -1;
        };
        // Each character pushes 6 bits into acc, and a byte comes out as soon as 8 are waiting.
        // For "AQ==", A and Q bring 12 bits holding 0 and 16; the upper 8 give the byte 1, and the
        // 4 spare bits are dropped when '=' stops the loop. Old bits fall off the top of the
        // unsigned acc, where nothing reads them any more.
        uint32_t acc = 0;
        int bits = 0;
        for (char c : b64) {
            const int v = val(c);
            if (v < 0) break;
            acc = (acc << 6) | static_cast<uint32_t>(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bin.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
            }
        }
    }
    // Both streams are temporaries, so the files are flushed and closed at the end of their
    // statements, before the loader opens them. Binary mode keeps the bytes from being translated
    // as line ends.
    std::ofstream(dir / "tri.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
    std::ofstream(dir / "tri.gltf") << TriangleGltf("tri.bin");
    auto mesh = LoadGltfMesh((dir / "tri.gltf").string());
    ASSERT_NE(mesh, nullptr);
    // The name comes from the file, "tri", and not from the mesh inside the document, which is
    // called "Tri".
    EXPECT_EQ(mesh->GetName(), "tri");
    EXPECT_EQ(mesh->GetVertexCount(), 3);
    EXPECT_TRUE(Resources::HasLoader(".gltf"));
    EXPECT_TRUE(Resources::HasLoader(".glb"));
}

namespace {

// One accessor of three elements: its type, component type and raw bytes.
struct Attribute {
    // The attribute's name in the JSON, or "target:" followed by the name it has in the morph
    // target.
    std::string name;
    std::string type;
    // Must agree with how the bytes were packed, since the document states it and the loader reads
    // the bytes by it.
    int componentType;
    // Three elements without gaps, as the document declares a count of 3 and no stride. Bytes
    // beyond those are part of the view but of no element.
    std::vector<uint8_t> bytes;
    bool normalized = false;
};

// Packs floats as one attribute; 5126 is glTF's code for 32-bit floats. The list must hold three
// elements, so nine numbers for a VEC3 and twelve for a VEC4.
Attribute Floats(std::string name, std::string type, std::initializer_list<float> v) {
    Attribute a{std::move(name), std::move(type), 5126, {}};
    Put<float>(a.bytes, v);
    return a;
}

const Attribute kPositions = Floats("POSITION", "VEC3", {0, 0, 0, 1, 0, 0, 0, 1, 0});

// A one-triangle document of these attributes (a name "target:X" goes into one morph target as X); the
// buffer is embedded, or left for a .glb's BIN chunk.
std::string AttributeGltf(const std::vector<Attribute>& attrs, std::vector<uint8_t>* bin = nullptr) {
    // Attribute i gets buffer view i and accessor i, so the one number n links the three lists.
    // The document has neither indices nor nodes, so the three vertices make the triangle in their
    // stored order.
    std::vector<uint8_t> b;
    std::string names, targets, views, accessors;
    for (size_t i = 0; i < attrs.size(); ++i) {
        const Attribute& a = attrs[i];
        const std::string n = std::to_string(i), sep = i ? ", " : "";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The 7 below is the length of "target:".
        const bool target = a.name.rfind("target:", 0) == 0;
        std::string& list = target ? targets : names;
        list += (list.empty() ? "\"" : ", \"") + (target ? a.name.substr(7) : a.name) + "\": " + n;
        // The offset is the buffer's size before this attribute's bytes are added, so the view has
        // to be written before the insert further down.
        views += sep + R"({"buffer": 0, "byteOffset": )" + std::to_string(b.size()) + R"(, "byteLength": )" +
                 std::to_string(a.bytes.size()) + "}";
        accessors += sep + R"({"bufferView": )" + n + R"(, "componentType": )" +
                     std::to_string(a.componentType) + R"(, "count": 3, "type": ")" + a.type + "\"" +
                     (a.normalized ? R"(, "normalized": true)" : "") + "}";
        b.insert(b.end(), a.bytes.begin(), a.bytes.end());
        // Rounds the buffer up to a multiple of four so that the next attribute starts aligned: 18
        // bytes would grow to 20. The view's byteLength still states the size without padding.
        b.resize((b.size() + 3) / 4 * 4, 0);
    }
    // In a .glb the first buffer has no address, and that is what points the loader to the BIN
    // chunk.
    const std::string uri =
        bin ? "" : R"(, "uri": "data:application/octet-stream;base64,)" + Base64(b) + "\"";
    if (bin) *bin = b;
    const std::string morph = targets.empty() ? "" : R"(, "targets": [{)" + targets + "}]";
    return R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {)" + names + "}" +
           morph + R"(}]}], "buffers": [{"byteLength": )" + std::to_string(b.size()) + uri +
           R"(}], "bufferViews": [)" + views + R"(], "accessors": [)" + accessors + "]}";
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    // An empty vector may hand over a null pointer, which memcpy should not be given even for zero
    // bytes.
    if (n) std::memcpy(out.data() + at, data, n);
}

// Takes the data by value because it pads its own copy. The length written is the padded one, so
// the next chunk begins exactly where this length says.
void PutChunk(std::vector<uint8_t>& out, const char* kind, std::vector<uint8_t> data, uint8_t pad) {
    data.resize((data.size() + 3) / 4 * 4, pad);
    Put<uint32_t>(out, {static_cast<uint32_t>(data.size())});
    PutBytes(out, kind, 4);
    PutBytes(out, data.data(), data.size());
}

// The binary container: a 12-byte header, the JSON chunk (space padded) and the BIN chunk.
std::vector<uint8_t> Glb(const std::string& json, const std::vector<uint8_t>& bin) {
    std::vector<uint8_t> out;
    PutBytes(out, "glTF", 4);
    // Version 2, then a zero holding the place of the total length at byte 8. It is filled in once
    // the chunks are written and the size is known.
    Put<uint32_t>(out, {2u, 0u});
    PutChunk(out, "JSON", std::vector<uint8_t>(json.begin(), json.end()), ' ');
    // The kind is four bytes long, so the zero after "BIN" is part of it and is spelled out.
    PutChunk(out, "BIN\0", bin, 0);
    const uint32_t total = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + 8, &total, 4);
    return out;
}

// Overwrites four bytes in place, to make a length field lie. The caller must keep at + 4 within
// the vector, as nothing checks it.
void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

}  // namespace

// Vertex colours keep their values; a colour without alpha is opaque and normalised integers scale to 0..1.
TEST(Gltf, VertexColoursFromEveryStoredForm) {
    auto bytes = [](std::initializer_list<uint8_t> v) { return std::vector<uint8_t>(v); };
    std::vector<uint8_t> shorts;
    // Four values per vertex, and the second vertex is 0, 65535, 0, 0. Divided by 65535 that is
    // (0, 1, 0, 0), the colour expected for it.
    Put<uint16_t>(shorts, {65535, 0, 13107, 65535, 0, 65535, 0, 0, 0, 0, 0, 65535});
    struct Case {
        const char* what;
        Attribute colour;
        // The expected colour of the second vertex. Checking the middle one shows that the step
        // from element to element is right, not just the start.
        Color second;
    };
    // Bytes divide by 255, so 51 gives 0.2 and 102 gives 0.4. In "bytes rgb" an element is 3 bytes
    // long, so the second colour is bytes 3 to 5, (51, 255, 0); the last three bytes are spare.
    const Case cases[] = {
        {"float rgba", Floats("COLOR_0", "VEC4", {1, 1, 1, 1, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0, 1}),
         Color(0.1f, 0.2f, 0.3f, 0.4f)},
        {"float rgb", Floats("COLOR_0", "VEC3", {1, 1, 1, 0.5f, 0.25f, 0.75f, 0, 0, 0}),
         Color(0.5f, 0.25f, 0.75f, 1)},
        {"bytes",
         {"COLOR_0", "VEC4", 5121, bytes({0, 0, 0, 0, 255, 0, 51, 102, 0, 0, 0, 0}), true},
         Color(1, 0, 0.2f, 0.4f)},
        {"bytes rgb",
         {"COLOR_0", "VEC3", 5121, bytes({0, 0, 0, 51, 255, 0, 0, 0, 0, 0, 0, 0}), true},
         Color(0.2f, 1, 0, 1)},
        {"shorts", {"COLOR_0", "VEC4", 5123, shorts, true}, Color(0, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        std::string err;
        // The colour is listed ahead of the position, so its accessor is 0 and the position's is
        // 1. A loader that took accessors by their order instead of by name would mix them up.
        auto model = LoadGltfFromMemory(Bytes(AttributeGltf({c.colour, kPositions})), "", &err);
        ASSERT_TRUE(model.has_value()) << c.what << ": " << err;
        const std::vector<Color> got = model->meshes[0]->GetColors();
        ASSERT_EQ(got.size(), 3u) << c.what;
        EXPECT_NEAR(got[1].r, c.second.r, 1e-5f) << c.what;
        EXPECT_NEAR(got[1].g, c.second.g, 1e-5f) << c.what;
        EXPECT_NEAR(got[1].b, c.second.b, 1e-5f) << c.what;
        EXPECT_NEAR(got[1].a, c.second.a, 1e-5f) << c.what;
    }
    std::string err;
    EXPECT_FALSE(LoadGltfFromMemory(
        Bytes(AttributeGltf({kPositions, Floats("COLOR_0", "VEC2", {0, 0, 0, 0, 0, 0})})), "", &err));
    EXPECT_NE(err.find("3 or 4 components"), std::string::npos) << err;
    auto plain = LoadGltfFromMemory(Bytes(AttributeGltf({kPositions})), "");
    ASSERT_TRUE(plain.has_value());
    // Without a colour attribute the list stays empty and is not filled with white.
    EXPECT_TRUE(plain->meshes[0]->GetColors().empty());
}

// Stored tangents are mirrored in X like everything else, and their handedness flips with the mirror.
TEST(Gltf, StoredTangentsAreMirroredWithTheirHandedness) {
    auto model = LoadGltfFromMemory(
        Bytes(AttributeGltf(
            {Floats("TANGENT", "VEC4", {1, 0, 0, 1, 0, 1, 0, -1, 0.6f, 0, 0.8f, 1}), kPositions})),
        "");
    ASSERT_TRUE(model.has_value());
    const auto& t = model->meshes[0]->GetTangents();
    ASSERT_EQ(t.size(), 3u);
    // In each tangent x and w change sign while y and z stay: (0, 1, 0, -1) becomes (0, 1, 0, 1).
    // Leaving w alone would point the bitangent, derived from normal and tangent, the wrong way in
    // the mirrored space.
    const Vec4 want[] = {{-1, 0, 0, -1}, {0, 1, 0, 1}, {-0.6f, 0, 0.8f, -1}};
    for (size_t i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(t[i][k], want[i][k], 1e-6f) << i << "," << k;
    // Neither tangents nor UVs: none are made up.
    auto bare = LoadGltfFromMemory(Bytes(AttributeGltf({kPositions})), "");
    ASSERT_TRUE(bare.has_value());
    EXPECT_TRUE(bare->meshes[0]->GetTangents().empty());
    // Tangents of the wrong shape fail the file.
    std::string err;
    // glTF tangents need a fourth component for their handedness, so three-component ones are
    // refused instead of being given a guess.
    EXPECT_FALSE(LoadGltfFromMemory(
        Bytes(AttributeGltf({kPositions, Floats("TANGENT", "VEC3", {1, 0, 0, 1, 0, 0, 1, 0, 0})})), "",
        &err));
    EXPECT_FALSE(err.empty());
}

// Morph targets carry their normal deltas when they have them, mirrored like the positions.
TEST(Gltf, MorphTargetNormalsAreKept) {
    // Raises every vertex by 1 in y. A movement without an X part looks the same after the mirror,
    // so the X check falls to the normal deltas.
    const Attribute lift = Floats("target:POSITION", "VEC3", {0, 1, 0, 0, 1, 0, 0, 1, 0});
    auto model = LoadGltfFromMemory(
        Bytes(AttributeGltf(
            {kPositions, lift, Floats("target:NORMAL", "VEC3", {0.5f, 0, 0, 0, 0, 0, 0, 0, 1})})),
        "");
    ASSERT_TRUE(model.has_value());
    const BlendShapeFrame* f = model->meshes[0]->GetBlendShapeFrame(0, 0);
    ASSERT_NE(f, nullptr);
    ExpectNear(f->deltaVertices[2], Vec3(0, 1, 0));
    ASSERT_EQ(f->deltaNormals.size(), 3u);
    // A delta is a direction, so its x changes sign like that of a position: 0.5 becomes -0.5. The
    // third delta lies along Z and stays as it is.
    ExpectNear(f->deltaNormals[0], Vec3(-0.5f, 0, 0));
    ExpectNear(f->deltaNormals[2], Vec3(0, 0, 1));
    EXPECT_TRUE(f->deltaTangents.empty());
    // A target of normals alone moves no vertex.
    auto turn = LoadGltfFromMemory(
        Bytes(AttributeGltf({kPositions, Floats("target:NORMAL", "VEC3", {1, 0, 0, 1, 0, 0, 1, 0, 0})})), "");
    ASSERT_TRUE(turn.has_value());
    // The target must still make a frame although it moves no vertex, since its normals are worth
    // keeping.
    ASSERT_NE(turn->meshes[0]->GetBlendShapeFrame(0, 0), nullptr);
    for (const Vec3& d : turn->meshes[0]->GetBlendShapeFrame(0, 0)->deltaVertices)
        EXPECT_EQ(d, Vec3(0));
    auto plain = LoadGltfFromMemory(Bytes(AttributeGltf({kPositions, lift})), "");
    ASSERT_TRUE(plain.has_value());
    ASSERT_NE(plain->meshes[0]->GetBlendShapeFrame(0, 0), nullptr);
    // Normal deltas that were not stored stay absent and are not replaced by zeros.
    EXPECT_TRUE(plain->meshes[0]->GetBlendShapeFrame(0, 0)->deltaNormals.empty());
}

TEST(Gltf, BinaryContainerLoads) {
    std::vector<uint8_t> bin;
    // This call also fills bin with the buffer and leaves the address out of the JSON, so it has
    // to come before the container is put together.
    const std::string json =
        AttributeGltf({kPositions, Floats("COLOR_0", "VEC3", {1, 0, 0, 0, 1, 0, 0, 0, 1})}, &bin);
    std::string err;
    auto model = LoadGltfFromMemory(Glb(json, bin), "", &err);
    ASSERT_TRUE(model.has_value()) << err;
    const Mesh& m = *model->meshes[0];
    ASSERT_EQ(m.GetVertexCount(), 3);
    ExpectNear(m.GetVertices()[1], Vec3(-1, 0, 0));
    // The colours follow the 36 bytes of positions in the BIN chunk, so a right value here shows
    // that offsets are counted from the start of the chunk's data.
    EXPECT_FLOAT_EQ(m.GetColors()[2].b, 1.f);
}

// A broken container gives one clear error and no model, whichever field lies.
TEST(Gltf, MalformedBinaryContainersFailCleanly) {
    std::vector<uint8_t> bin;
    const std::string json = AttributeGltf({kPositions}, &bin);
    const std::vector<uint8_t> good = Glb(json, bin);
    // The JSON chunk is padded to a multiple of four, so positions after it must use the padded
    // length.
    const size_t jsonLength = (json.size() + 3) / 4 * 4;
    // Twelve bytes of file header, eight of JSON chunk header, then the padded JSON. At this point
    // stands the BIN chunk's length; the JSON chunk's own length is at 12 and its kind at 16.
    const size_t binHeader = 20 + jsonLength;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Starts every case from a fresh copy of the good file and applies a single change, so a
    // failure points to one field.
    auto add = [&](const char* what, auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        cases.push_back({what, std::move(b)});
    };
    add("bad magic", [](auto& b) { b[3] = 'X'; });
    add("header only", [](auto& b) { b.resize(12); });
    // Sixteen bytes hold the file header and the chunk's length, but not its kind.
    add("cut inside the JSON chunk header", [](auto& b) { b.resize(16); });
    add("total length past the end",
        [&](auto& b) { SetWord(b, 8, static_cast<uint32_t>(good.size() + 64)); });
    add("JSON chunk past the end", [&](auto& b) { SetWord(b, 12, static_cast<uint32_t>(good.size())); });
    add("JSON chunk of length zero", [](auto& b) { SetWord(b, 12, 0); });
    // Chosen so that 32-bit sums wrap: 20 + 0xFFFFFFF0 comes out as 4, which would look like a
    // chunk well inside the file. The BIN case further down does the same with its own length.
    add("JSON chunk length near 4 GB", [](auto& b) { SetWord(b, 12, 0xFFFFFFF0u); });
    add("BIN chunk past the end",
        [&](auto& b) { SetWord(b, binHeader, static_cast<uint32_t>(bin.size() + 400)); });
    add("BIN chunk length near 4 GB", [&](auto& b) { SetWord(b, binHeader, 0xFFFFFFFCu); });
    // The header's total and the BIN chunk's length now both promise eight bytes that are gone.
    add("BIN chunk cut short", [&](auto& b) { b.resize(b.size() - 8); });
    add("first chunk not JSON", [](auto& b) { b[16] = 'B'; });
    for (const Case& c : cases) {
        // A new capture for each case, so the count of exactly one error belongs to this load
        // alone: the fault must be logged once and not again by every layer it passes through.
        Log::Capture log;
        std::string err;
        EXPECT_FALSE(LoadGltfFromMemory(c.bytes, "", &err).has_value()) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
        EXPECT_EQ(log.Count(Log::Level::Error), 1u) << c.what;
    }
    // A damaged magic word is named as such, not as a JSON syntax error.
    std::vector<uint8_t> bad = good;
    bad[0] = 'x';
    std::string err;
    EXPECT_FALSE(LoadGltfFromMemory(bad, "", &err).has_value());
    // Without the magic word the bytes could be taken for JSON text. The message must say that the
    // file is no glTF, which helps its user more than a complaint about syntax.
    EXPECT_NE(err.find("not a glTF file"), std::string::npos) << err;
    // JSON after a byte-order mark and blank lines still reads.
    const std::string marked = "\xEF\xBB\xBF\n  " + AttributeGltf({kPositions});
    EXPECT_TRUE(LoadGltfFromMemory(Bytes(marked), "", &err).has_value()) << err;
}
