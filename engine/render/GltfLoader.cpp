/*
 * Turns glTF documents, text or binary, into engine meshes, nodes and skins. Parse checks size,
 * opening bytes and nesting, lets tinygltf read the document through file callbacks confined to
 * one folder, and hands the model to Convert, which builds the meshes and copies the node tree.
 * The whole scene is mirrored in X on the way, so vertices, morph deltas, node transforms and bind
 * poses must all follow the same rule. The first failing mesh ends the conversion. A static
 * initialiser registers the loader for both file extensions.
 */
#include "engine/render/GltfLoader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/Checked.h"
#include "engine/io/File.h"
#include "engine/io/JsonRead.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Limit of 512 MiB, applied to the document and, separately, to each external buffer file.
constexpr size_t kMaxFileBytes = 512u * 1024u * 1024u;

// More elements than this in one accessor is a broken or hostile file, not a phone mesh.
constexpr size_t kMaxElements = size_t{1} << 26;

// Whether count elements of elem bytes, stride apart, lie inside the view and the view inside its
// buffer; no sum may wrap round.
bool ViewInside(const tinygltf::Accessor& a, const tinygltf::BufferView& bv, size_t stride, size_t elem,
                size_t bufferSize) {
    if (!Checked::Inside(bv.byteOffset, bv.byteLength, bufferSize)) return false;
    // The end is measured from the start of the view and compared with the view's length, not the
    // buffer's, so an accessor cannot run on into a neighbouring view. An empty result counts as
    // outside.
    auto end = Checked::StridedEnd(a.byteOffset, a.count, stride, elem);
    return end && *end <= bv.byteLength;
}

// Reads accessors and builds meshes from a parsed model. It holds the model by reference, so the
// model must outlive it. One instance serves all meshes of a conversion, and its error text is not
// cleared between them.
struct Loader {
    const tinygltf::Model& m;
    std::string error;

    // Keeps the first reason only, because callers often add a vaguer one: when ReadFloats has
    // stored "accessor out of range", the later "attribute count mismatch" is dropped. Returning
    // false lets a check fail and leave in one statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // Reads accessor `index` as `comps` floats per element (normalised integers scaled to 0..1).
    bool ReadFloats(int index, int comps, std::vector<float>& out) {
        if (index < 0 || index >= static_cast<int>(m.accessors.size())) return Fail("accessor out of range");
        const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
        const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (have != comps)
            return Fail("accessor has " + std::to_string(have) + " components, expected " +
                        std::to_string(comps));
        if (a.sparse.isSparse) return Fail("sparse accessors are not supported");
        // This has to come before any allocation. An accessor without a buffer view has no bytes
        // behind it that would limit its count, so only this test bounds the zero-filled array
        // made below.
        if (a.count > kMaxElements) return Fail("accessor has too many elements");
        if (a.bufferView < 0) {
            out.assign(a.count * static_cast<size_t>(comps), 0.f);
            return true;  // all zeros
        }
        if (a.bufferView >= static_cast<int>(m.bufferViews.size())) return Fail("buffer view out of range");
        const tinygltf::BufferView& bv = m.bufferViews[static_cast<size_t>(a.bufferView)];
        if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size()))
            return Fail("buffer out of range");
        const auto& data = m.buffers[static_cast<size_t>(bv.buffer)].data;
        const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (csize <= 0) return Fail("bad component type");
        const size_t elem = static_cast<size_t>(csize) * static_cast<size_t>(comps);
        // A byteStride of 0 means tightly packed elements, so three floats are 12 bytes apart. A
        // stride given by the file may leave gaps between elements, but one shorter than an
        // element is refused.
        const size_t stride = bv.byteStride ? bv.byteStride : elem;
        if (stride < elem || !ViewInside(a, bv, stride, elem, data.size()))
            return Fail("accessor reads past its buffer");
        out.assign(a.count * static_cast<size_t>(comps), 0.f);
        const uint8_t* base = data.data() + bv.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i) {
            const uint8_t* p = base + i * stride;
            for (int c = 0; c < comps; ++c) {
                const uint8_t* q = p + static_cast<size_t>(c) * static_cast<size_t>(csize);
                float v = 0.f;
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT:
                        // Copied rather than read through a cast pointer, since nothing guarantees
                        // that the address is aligned for a float. The wider integer types below
                        // are read the same way.
                        std::memcpy(&v, q, 4);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        v = a.normalized ? *q / 255.f : *q;
                        break;
                    case TINYGLTF_COMPONENT_TYPE_BYTE: {
                        const auto s = static_cast<int8_t>(*q);
                        // Signed bytes reach one step further down than up: -128 / 127 is about
                        // -1.008, so the result is held at -1. The signed 16-bit case does the
                        // same with 32767.
                        v = a.normalized ? std::max(s / 127.f, -1.f) : s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        uint16_t s;
                        std::memcpy(&s, q, 2);
                        v = a.normalized ? s / 65535.f : s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        int16_t s;
                        std::memcpy(&s, q, 2);
                        v = a.normalized ? std::max(s / 32767.f, -1.f) : s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                        uint32_t s;
                        std::memcpy(&s, q, 4);
                        v = static_cast<float>(s);
                        break;
                    }
                    default:
                        return Fail("unsupported component type");
                }
                out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = v;
            }
        }
        return true;
    }

    // Reads indices as whole numbers instead of going through ReadFloats, as a float holds
    // integers exactly only up to 16,777,216. Unlike there, a missing buffer view is an error here
    // and does not mean zeros. Whether the indices fit the vertices is checked by BuildMesh.
    bool ReadIndices(int index, std::vector<uint32_t>& out) {
        if (index < 0 || index >= static_cast<int>(m.accessors.size()))
            return Fail("index accessor out of range");
        const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
        if (a.type != TINYGLTF_TYPE_SCALAR) return Fail("indices are not scalars");
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
            return Fail("index buffer view out of range");
        const tinygltf::BufferView& bv = m.bufferViews[static_cast<size_t>(a.bufferView)];
        if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size()))
            return Fail("buffer out of range");
        const auto& data = m.buffers[static_cast<size_t>(bv.buffer)].data;
        const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (csize != 1 && csize != 2 && csize != 4) return Fail("bad index type");
        const size_t stride = bv.byteStride ? bv.byteStride : static_cast<size_t>(csize);
        if (a.count > kMaxElements || !ViewInside(a, bv, stride, static_cast<size_t>(csize), data.size()))
            return Fail("indices read past their buffer");
        const uint8_t* base = data.data() + bv.byteOffset + a.byteOffset;
        out.resize(a.count);
        for (size_t i = 0; i < a.count; ++i) {
            const uint8_t* q = base + i * stride;
            if (csize == 1) {
                out[i] = *q;
            } else if (csize == 2) {
                uint16_t s;
                std::memcpy(&s, q, 2);
                out[i] = s;
            } else {
                std::memcpy(&out[i], q, 4);
            }
        }
        return true;
    }

    // Morph target names come from the "targetNames" array in the mesh extras, a common exporter
    // habit rather than a required field. A missing, short or wrongly typed array falls back to a
    // numbered name, such as "shape2" for the third target.
    static std::string TargetName(const tinygltf::Mesh& mesh, size_t t) {
        if (mesh.extras.IsObject() && mesh.extras.Has("targetNames")) {
            const tinygltf::Value& names = mesh.extras.Get("targetNames");
            if (names.IsArray() && t < names.ArrayLen() && names.Get(static_cast<int>(t)).IsString())
                return names.Get(static_cast<int>(t)).Get<std::string>();
        }
        return "shape" + std::to_string(t);
    }

    // Joins the triangle primitives of a glTF mesh into one set of vertex arrays, with one submesh
    // per primitive. After each primitive the arrays have the same length: an attribute the
    // primitive lacks is padded with a default. The flags record whether at least one primitive
    // supplied the attribute, and only then is it handed to the mesh. Returns null on failure.
    std::shared_ptr<Mesh> BuildMesh(const tinygltf::Mesh& gm, const tinygltf::Skin* skin) {
        std::vector<Vec3> pos, nrm;
        std::vector<Vec4> tan, col;
        std::vector<Vec2> uv0, uv1;
        std::vector<BoneWeight> bones;
        std::vector<std::vector<int>> subs;
        bool hasN = false, hasT = false, hasC = false, hasUV0 = false, hasUV1 = false, hasSkin = false;
        size_t targetCount = 0;
        // The largest target count among the primitives decides. With 2 targets in one primitive
        // and 5 in another the mesh gets 5, and the first primitive stays still in the last three.
        for (const auto& p : gm.primitives)
            targetCount = std::max(targetCount, p.targets.size());
        std::vector<std::vector<Vec3>> dPos(targetCount), dNrm(targetCount), dTan(targetCount);
        std::vector<bool> tHasN(targetCount, false), tHasT(targetCount, false);

        for (const auto& p : gm.primitives) {
            // Mode -1 is tinygltf's mark for a mode that was not set, which glTF defines as
            // triangles. A skipped primitive leaves no empty submesh, so the numbers close up:
            // when the first of three is skipped, the second becomes submesh 0.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                Log::Warning("glTF mesh '{}': a primitive that is not a triangle list is skipped", gm.name);
                continue;
            }
            auto attr = [&](const char* name) {
                auto it = p.attributes.find(name);
                return it == p.attributes.end() ? -1 : it->second;
            };
            const int aPos = attr("POSITION");
            if (aPos < 0) {
                Fail("primitive without positions");
                return nullptr;
            }
            std::vector<float> f;
            if (!ReadFloats(aPos, 3, f)) return nullptr;
            // f is scratch space that the reads below overwrite, so the vertex count is taken now.
            // The other attributes of this primitive must match n, and base is where its vertices
            // start in the joined arrays.
            const size_t base = pos.size(), n = f.size() / 3;
            // Vertex numbers are later stored as int. Half the unsigned range is 2,147,483,647, so
            // the highest number, base + n - 1, still fits.
            if (base + n > std::numeric_limits<uint32_t>::max() / 2) {
                Fail("too many vertices");
                return nullptr;
            }
            for (size_t i = 0; i < n; ++i)
                pos.emplace_back(-f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);

            // Appends one three-component attribute, mirrored in X like the positions, and leaves
            // dst with base + n entries on success. Used for directions as well as points, since
            // the mirror treats both alike.
            auto fill3 = [&](int acc, std::vector<Vec3>& dst, bool& flag, const Vec3& def) {
                dst.resize(base, def);
                if (acc >= 0) {
                    if (!ReadFloats(acc, 3, f) || f.size() / 3 != n) return Fail("attribute count mismatch");
                    for (size_t i = 0; i < n; ++i)
                        dst.emplace_back(-f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);
                    flag = true;
                } else {
                    dst.resize(base + n, def);
                }
                return true;
            };
            // The upward default matters only if another primitive of the mesh has normals. If
            // none has, the array is dropped and normals are computed at the end.
            if (!fill3(attr("NORMAL"), nrm, hasN, Vec3(0, 1, 0))) return nullptr;
            // Tangents: X mirrored and the handedness flipped with it.
            tan.resize(base, Vec4(1, 0, 0, 1));
            if (int a = attr("TANGENT"); a >= 0) {
                if (!ReadFloats(a, 4, f) || f.size() / 4 != n) return nullptr;
                // The bitangent is cross(normal, tangent) times w. Mirroring both vectors reverses
                // the sign of a cross product, so w must be negated too or the bitangent would
                // point the wrong way.
                for (size_t i = 0; i < n; ++i)
                    tan.emplace_back(-f[i * 4], f[i * 4 + 1], f[i * 4 + 2], -f[i * 4 + 3]);
                hasT = true;
            } else {
                tan.resize(base + n, Vec4(1, 0, 0, 1));
            }
            col.resize(base, Vec4(1));
            if (int a = attr("COLOR_0"); a >= 0) {
                // Checked here because the accessor's type is looked up before ReadFloats gets the
                // chance to test the index.
                if (a >= static_cast<int>(m.accessors.size())) {
                    Fail("accessor out of range");
                    return nullptr;
                }
                const int comps = tinygltf::GetNumComponentsInType(
                    static_cast<uint32_t>(m.accessors[static_cast<size_t>(a)].type));
                if (comps != 3 && comps != 4) {
                    Fail("colours must have 3 or 4 components");
                    return nullptr;
                }
                if (!ReadFloats(a, comps, f) || f.size() / static_cast<size_t>(comps) != n) return nullptr;
                for (size_t i = 0; i < n; ++i) {
                    const float* c = &f[i * static_cast<size_t>(comps)];
                    // Colours with three components are opaque.
                    col.emplace_back(c[0], c[1], c[2], comps == 4 ? c[3] : 1.f);
                }
                hasC = true;
            } else {
                col.resize(base + n, Vec4(1));
            }
            auto fillUV = [&](int acc, std::vector<Vec2>& dst, bool& flag) {
                dst.resize(base, Vec2(0));
                if (acc >= 0) {
                    if (!ReadFloats(acc, 2, f) || f.size() / 2 != n) return Fail("UV count mismatch");
                    // V is turned over because glTF counts it from the top of the image: 0.25
                    // becomes 0.75. U stays as it is.
                    for (size_t i = 0; i < n; ++i)
                        dst.emplace_back(f[i * 2], 1.f - f[i * 2 + 1]);
                    flag = true;
                } else {
                    dst.resize(base + n, Vec2(0));
                }
                return true;
            };
            if (!fillUV(attr("TEXCOORD_0"), uv0, hasUV0) || !fillUV(attr("TEXCOORD_1"), uv1, hasUV1))
                return nullptr;

            bones.resize(base);
            const int aJ = attr("JOINTS_0"), aW = attr("WEIGHTS_0");
            // Joints are of use only together with weights; if either is missing, the vertices get
            // default bone entries.
            if (aJ >= 0 && aW >= 0) {
                std::vector<float> j, w;
                if (!ReadFloats(aJ, 4, j) || !ReadFloats(aW, 4, w) || j.size() / 4 != n || w.size() / 4 != n)
                    return nullptr;
                for (float jf : j)
                    if (!(jf >= 0.f && jf <= 65535.f)) {
                        Fail("joint index out of range");
                        return nullptr;
                    }
                for (size_t i = 0; i < n; ++i) {
                    BoneWeight b;
                    b.boneIndex0 = static_cast<int>(j[i * 4]);
                    b.boneIndex1 = static_cast<int>(j[i * 4 + 1]);
                    b.boneIndex2 = static_cast<int>(j[i * 4 + 2]);
                    b.boneIndex3 = static_cast<int>(j[i * 4 + 3]);
                    b.weight0 = w[i * 4];
                    b.weight1 = w[i * 4 + 1];
                    b.weight2 = w[i * 4 + 2];
                    b.weight3 = w[i * 4 + 3];
                    bones.push_back(b);
                }
                hasSkin = true;
            } else {
                bones.resize(base + n);
            }

            for (size_t t = 0; t < targetCount; ++t) {
                dPos[t].resize(base, Vec3(0));
                dNrm[t].resize(base, Vec3(0));
                dTan[t].resize(base, Vec3(0));
                const std::map<std::string, int>* target = t < p.targets.size() ? &p.targets[t] : nullptr;
                // Appends one kind of delta for this target. If the primitive lacks the target or
                // the attribute, it gets zeros, which leave its vertices where they are. Tangent
                // deltas have three components, without the handedness of the base tangents, so
                // one reader fits all three kinds.
                auto delta = [&](const char* name, std::vector<Vec3>& dst, bool* flag) {
                    auto it = target ? target->find(name) : std::map<std::string, int>::const_iterator();
                    if (target && it != target->end()) {
                        if (!ReadFloats(it->second, 3, f) || f.size() / 3 != n)
                            return Fail("morph target mismatch");
                        for (size_t i = 0; i < n; ++i)
                            dst.emplace_back(-f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);
                        if (flag) *flag = true;
                    } else {
                        dst.resize(base + n, Vec3(0));
                    }
                    return true;
                };
                bool hn = false, ht = false;
                if (!delta("POSITION", dPos[t], nullptr) || !delta("NORMAL", dNrm[t], &hn) ||
                    !delta("TANGENT", dTan[t], &ht))
                    return nullptr;
                // Set by any primitive and never taken back, so a single primitive with normal
                // deltas is enough to keep them for the whole target.
                if (hn) tHasN[t] = true;
                if (ht) tHasT[t] = true;
            }

            std::vector<uint32_t> idx;
            if (p.indices >= 0) {
                if (!ReadIndices(p.indices, idx)) return nullptr;
            } else {
                // Without indices the vertices are used in file order: six vertices give 0 to 5,
                // two triangles.
                idx.resize(n);
                for (size_t i = 0; i < n; ++i)
                    idx[i] = static_cast<uint32_t>(i);
            }
            if (idx.size() % 3 != 0) {
                Fail("index count is not a multiple of 3");
                return nullptr;
            }
            std::vector<int> tri;
            tri.reserve(idx.size());
            for (uint32_t i : idx) {
                // Compared with this primitive's own vertex count, not the joined total, so that
                // an index cannot reach another primitive's vertices. With base 100, index 5
                // becomes 105. The order within a triangle is kept, so the mirror turns the
                // counter-clockwise front faces of glTF into clockwise ones.
                if (i >= n) {
                    Fail("index past the primitive's vertices");
                    return nullptr;
                }
                tri.push_back(static_cast<int>(base + i));
            }
            subs.push_back(std::move(tri));
        }
        // Also reached when the mesh consists only of points, lines or other skipped primitives.
        if (subs.empty()) {
            Fail("mesh '" + gm.name + "' has no triangles");
            return nullptr;
        }

        auto mesh = std::make_shared<Mesh>(gm.name.empty() ? std::string("Mesh") : gm.name);
        // With 65535 vertices the highest index is 65534 and 16 bits are enough; one vertex more
        // switches to 32 bits.
        if (pos.size() > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
        mesh->SetVertices(std::move(pos));
        if (hasN) mesh->SetNormals(std::move(nrm));
        if (hasUV0) mesh->SetUV0(std::move(uv0));
        if (hasUV1) mesh->SetUV1(std::move(uv1));
        if (hasC) {
            std::vector<Color> c(col.size());
            for (size_t i = 0; i < col.size(); ++i)
                c[i] = Color(col[i].x, col[i].y, col[i].z, col[i].w);
            mesh->SetColors(std::move(c));
        }
        mesh->SetSubMeshCount(static_cast<int>(subs.size()));
        for (size_t s = 0; s < subs.size(); ++s)
            mesh->SetTriangles(subs[s], static_cast<int>(s), false);
        mesh->RecalculateBounds();
        // Computed normals need the positions and triangles, and computed tangents need the
        // normals and UVs as well, hence this order. A mesh with neither tangents nor a first UV
        // set is left without tangents.
        if (!hasN) mesh->RecalculateNormals();
        if (hasT) {
            mesh->SetTangents(std::move(tan));
        } else if (hasUV0) {
            mesh->RecalculateTangents();
        }
        // A glTF morph target is a single shape without steps in between, so each becomes one
        // frame at weight 100. Normal or tangent deltas that no primitive supplied are passed as
        // empty lists rather than as zeros.
        for (size_t t = 0; t < targetCount; ++t)
            mesh->AddBlendShapeFrame(TargetName(gm, t), 100.f, std::move(dPos[t]),
                                     tHasN[t] ? std::move(dNrm[t]) : std::vector<Vec3>{},
                                     tHasT[t] ? std::move(dTan[t]) : std::vector<Vec3>{});
        // Needs both vertex weights and a node that uses the mesh with a skin; with only one of
        // them the mesh stays rigid.
        if (hasSkin && skin) {
            mesh->SetBoneWeights(std::move(bones));
            // Identity matrices stand when the skin names no inverse bind matrices, as glTF
            // prescribes. If it does name them, there must be at least one per joint; surplus ones
            // are ignored.
            std::vector<Mat4> bind(skin->joints.size(), Mat4(1.f));
            if (skin->inverseBindMatrices >= 0) {
                std::vector<float> f;
                if (!ReadFloats(skin->inverseBindMatrices, 16, f) || f.size() / 16 < skin->joints.size())
                    return nullptr;
                const Mat4 mirror = glm::scale(Mat4(1.f), Vec3(-1, 1, 1));
                for (size_t b = 0; b < bind.size(); ++b) {
                    Mat4 mm;
                    std::memcpy(&mm[0][0], &f[b * 16], sizeof(float) * 16);  // both column-major
                    // The mirror is its own inverse, so putting it on both sides expresses the
                    // matrix in mirrored space. A translation of (1, 2, 3) becomes (-1, 2, 3), in
                    // step with the vertices.
                    bind[b] = mirror * mm * mirror;
                }
            }
            mesh->SetBindPoses(std::move(bind));
        }
        return mesh;
    }
};

// File access for external buffers, kept inside the model's own folder.
struct FsGuard {
    fs::path base;
};

// An empty base means that no folder is known, and every external file is then refused.
bool Allowed(const std::string& abs, const FsGuard& g) {
    return !g.base.empty() && Paths::IsInside(g.base.string(), abs);
}

// Files outside the folder "exist" here so that the read below refuses them by name, rather than the
// parser reporting them as not found.
bool GuardedExists(const std::string& abs, void*) {
    // The error code form reports a problem path as not existing instead of throwing through the
    // parser.
    std::error_code ec;
    return fs::is_regular_file(fs::path(abs), ec);
}

// Hands the path back untouched, without expanding a home directory or environment variables, so
// the path that is checked is the path that is opened.
std::string GuardedExpand(const std::string& p, void*) {
    return p;
}

// The folder test comes before the file is touched. user is the FsGuard given to SetFsCallbacks.
// Messages are appended to err, as the parser may already have written something there.
bool GuardedRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    if (!Allowed(path, *static_cast<FsGuard*>(user))) {
        Log::Error("Refused path outside its folder: {}", path);
        if (err) *err += "buffer file '" + path + "' lies outside the model's folder\n";
        return false;
    }
    auto bytes = File::ReadAllBytes(path);
    if (!bytes || bytes->size() > kMaxFileBytes) {
        if (err) *err += "buffer file '" + path + "' could not be read\n";
        return false;
    }
    out->assign(bytes->begin(), bytes->end());
    return true;
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed\n";
    return false;
}

// Reports success without decoding, because a false here would make the parser reject the whole
// document over its images.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;  // textures are not imported from glTF files
}

// Meshes and nodes keep their document positions, so the indices stored in nodes, parents and
// roots can be used directly on the result. Node references that point outside the document become
// -1 or are left out, whereas a mesh that cannot be built fails the whole model.
std::optional<GltfModel> Convert(const tinygltf::Model& model, std::string* error) {
    Loader L{model, {}};
    GltfModel out;
    // Meshes are built per (mesh, skin) use; most files use each mesh with at most one skin.
    std::vector<int> skinOfMesh(model.meshes.size(), -1);
    // One skin is remembered per mesh and the last node in file order wins: if node 2 uses mesh 0
    // with skin 0 and node 5 uses it with skin 1, mesh 0 gets the bind poses of skin 1.
    for (const auto& n : model.nodes)
        if (n.mesh >= 0 && n.mesh < static_cast<int>(model.meshes.size()) && n.skin >= 0 &&
            n.skin < static_cast<int>(model.skins.size()))
            skinOfMesh[static_cast<size_t>(n.mesh)] = n.skin;
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const int s = skinOfMesh[i];
        auto mesh = L.BuildMesh(model.meshes[i], s >= 0 ? &model.skins[static_cast<size_t>(s)] : nullptr);
        if (!mesh) {
            if (error) *error = "mesh " + std::to_string(i) + ": " + L.error;
            return std::nullopt;
        }
        out.meshes.push_back(std::move(mesh));
    }
    // Sized before the loop, as a node may list children that come after it and their parent
    // fields are written at once.
    out.nodes.resize(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const auto& n = model.nodes[i];
        GltfNode& o = out.nodes[i];
        o.name = n.name;
        o.mesh = n.mesh >= 0 && n.mesh < static_cast<int>(model.meshes.size()) ? n.mesh : -1;
        o.skin = n.skin >= 0 && n.skin < static_cast<int>(model.skins.size()) ? n.skin : -1;
        if (n.matrix.size() == 16) {
            Mat4 mm;
            // Both sides are column-major: k = 13 goes to column 3, row 1, the Y translation.
            for (int k = 0; k < 16; ++k)
                mm[k / 4][k % 4] = static_cast<float>(n.matrix[static_cast<size_t>(k)]);
            const Mat4 mirror = glm::scale(Mat4(1.f), Vec3(-1, 1, 1));
            mm = mirror * mm * mirror;
            o.position = Vec3(mm[3]);
            // The length of each axis column is taken as its scale. Dividing the columns by it
            // leaves the plain rotation that quat_cast needs, and the small floor avoids dividing
            // by zero when an axis is squashed flat.
            o.scale = Vec3(glm::length(Vec3(mm[0])), glm::length(Vec3(mm[1])), glm::length(Vec3(mm[2])));
            const Mat3 r{Vec3(mm[0]) / std::max(o.scale.x, 1e-12f), Vec3(mm[1]) / std::max(o.scale.y, 1e-12f),
                         Vec3(mm[2]) / std::max(o.scale.z, 1e-12f)};
            o.rotation = glm::quat_cast(r);
        } else {
            if (n.translation.size() == 3)
                o.position = Vec3(-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                  static_cast<float>(n.translation[2]));
            // The constructor takes w first. Mirroring in X reverses turns about Y and Z and keeps
            // those about X, so +90 degrees about Y becomes -90.
            if (n.rotation.size() == 4)  // glTF (x, y, z, w); mirrored in X
                o.rotation = Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                  -static_cast<float>(n.rotation[1]), -static_cast<float>(n.rotation[2]));
            // Scale along the axes is unaffected by the mirror, so no sign changes here.
            if (n.scale.size() == 3)
                o.scale = Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                               static_cast<float>(n.scale[2]));
        }
        for (int c : n.children)
            if (c >= 0 && c < static_cast<int>(model.nodes.size()))
                out.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
    }
    for (const auto& s : model.skins) {
        GltfSkin o;
        o.name = s.name;
        o.skeleton = s.skeleton;
        for (int j : s.joints)
            if (j >= 0 && j < static_cast<int>(model.nodes.size())) o.joints.push_back(j);
        out.skins.push_back(std::move(o));
    }
    // Without a default scene the first one is used. If there is no such scene, the nodes without
    // a parent become the roots, which is why this runs after all parent links are set.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        for (int n : model.scenes[static_cast<size_t>(scene)].nodes)
            if (n >= 0 && n < static_cast<int>(out.nodes.size())) out.roots.push_back(n);
    } else {
        for (size_t i = 0; i < out.nodes.size(); ++i)
            if (out.nodes[i].parent < 0) out.roots.push_back(static_cast<int>(i));
    }
    return out;
}

// The JSON text of a .gltf, or the first (JSON) chunk of a .glb.
std::string_view JsonPart(std::span<const uint8_t> bytes) {
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    // A .glb opens with a 12-byte header, then the first chunk's length and type at 4 bytes each,
    // so the length sits at byte 12 and the text starts at byte 20. Anything else, or anything
    // shorter, is returned whole.
    if (bytes.size() < 20 || std::memcmp(chars, "glTF", 4) != 0) return {chars, bytes.size()};
    uint32_t length = 0;
    std::memcpy(&length, chars + 12, 4);
    // The stated length is cut to the bytes present: a 100-byte file claiming a 500-byte chunk
    // yields 80.
    return {chars + 20, std::min<size_t>(length, bytes.size() - 20)};
}

// Whether the bytes open like a JSON object (after any byte-order mark and white space).
bool LooksLikeJson(std::span<const uint8_t> bytes) {
    size_t i = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r'))
        ++i;
    // Only the first character is judged; real syntax errors are left to the parser.
    return i < bytes.size() && bytes[i] == '{';
}

// Common path of all the load functions. The checks run in order and the first that fails supplies
// the message, which is logged and copied to error if the caller gave one.
std::optional<GltfModel> Parse(std::span<const uint8_t> bytes, const std::string& baseDir,
                               std::string* error) {
    std::string err, warn;
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    if (bytes.empty() || bytes.size() > kMaxFileBytes) {
        err = "empty or oversized file";
    } else if (!binary && !LooksLikeJson(bytes)) {
        // A damaged .glb header would otherwise be reported as a JSON syntax error.
        err = "not a glTF file: neither a JSON document nor a binary container";
    } else if (JsonRead::TooDeep(JsonPart(bytes))) {
        err = "document nested too deeply";  // the glTF parser walks extras recursively
    } else {
        tinygltf::TinyGLTF ctx;
        FsGuard guard;
        std::error_code ec;
        // Resolving the folder first lets links and ".." be settled before paths are compared with
        // it. On failure the result is an empty path, with which Allowed refuses every external
        // file.
        if (!baseDir.empty()) guard.base = fs::weakly_canonical(fs::path(baseDir), ec);
        // The callbacks get the address of guard, so it must stay alive until the load calls below
        // have returned.
        ctx.SetFsCallbacks({&GuardedExists, &GuardedExpand, &GuardedRead, &RefuseWrite, &guard});
        ctx.SetImageLoader(&SkipImage, nullptr);
        tinygltf::Model model;
        const bool ok =
            binary ? ctx.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                              static_cast<unsigned>(bytes.size()), guard.base.string())
                   : ctx.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<unsigned>(bytes.size()), guard.base.string());
        if (ok) {
            if (!warn.empty()) Log::Warning("glTF: {}", warn);
            auto out = Convert(model, &err);
            if (out) return out;
        } else if (err.empty()) {
            err = "not a glTF file";
        }
    }
    Log::Error("glTF: {}", err);
    if (error) *error = err;
    return std::nullopt;
}

}  // namespace

std::optional<GltfModel> LoadGltfFromMemory(std::span<const uint8_t> bytes, const std::string& baseDir,
                                            std::string* error) {
    return Parse(bytes, baseDir, error);
}

std::optional<GltfModel> LoadGltf(const std::string& path, std::string* error) {
    auto bytes = File::ReadAllBytes(path);
    // Parse never runs in this case, so the failure is logged and reported here in the same form.
    if (!bytes) {
        const std::string why = "'" + path + "' could not be read";
        Log::Error("glTF: {}", why);
        if (error) *error = why;
        return std::nullopt;
    }
    return Parse(*bytes, fs::path(path).parent_path().string(), error);
}

// Returns the first mesh and drops the rest, along with nodes and skins. The mesh is renamed after
// the file, so "models/cat.glb" gives "cat".
std::shared_ptr<Mesh> LoadGltfMesh(const std::string& path) {
    auto model = LoadGltf(path);
    if (!model || model->meshes.empty()) return nullptr;
    auto m = model->meshes.front();
    m->SetName(fs::path(path).stem().string());
    return m;
}

void RegisterGltfLoader() {
    auto loader = [](const AssetSource& src) -> std::unique_ptr<Object> {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(src.data.data()),
                                             src.data.size());
        auto model = Parse(bytes, src.file.parent_path().string(), nullptr);
        if (!model || model->meshes.empty()) return nullptr;
        // The model shares ownership of its meshes and a shared pointer cannot give its object up,
        // so the contents are copied into a new mesh that the caller can own alone. It takes the
        // asset's name.
        auto mesh = std::make_unique<Mesh>(src.name);
        mesh->CopyFrom(*model->meshes.front());
        return mesh;
    };
    // One loader serves both extensions because Parse tells the formats apart by their opening
    // bytes, not by the file name.
    Resources::RegisterLoader(".gltf", loader);
    Resources::RegisterLoader(".glb", loader);
}

namespace {
// Loaded files of these kinds become meshes without anyone having to ask.
[[maybe_unused]] const bool kGltfLoaderRegistered = (RegisterGltfLoader(), true);
}  // namespace

}  // namespace engine
