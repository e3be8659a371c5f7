/*
 * Holds a mesh's vertex arrays, triangles, blend shapes and skin data on the CPU and keeps a short
 * history of what changed. Setters check incoming arrays against the position count, so positions
 * go in first, then attributes and triangles. Vertex edits end in RecordChange, which raises the
 * vertex version and stores the touched range; LayoutChanged does the same for edits that add,
 * remove or resize arrays. Readers remember the version they last saw and ask
 * GetVertexChangesSince what to re-read. Index and blend shape edits only raise their own
 * counters, with no range history.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/render/Texture2D.h"
#include "engine/render/detail/RenderLog.h"

namespace engine {

namespace {

// A reader may fall 64 recorded changes behind and still get exact ranges; at 65 it has to re-read
// everything.
constexpr size_t kMaxChangeRecords = 64;

// Bounds takes a centre and a full size, not two corners: corners (0,0,0) and (2,4,6) give centre
// (1,2,3) and size (2,4,6).
Bounds BoundsFromMinMax(const Vec3& mn, const Vec3& mx) {
    return Bounds((mn + mx) * 0.5f, mx - mn);
}

}  // namespace

Mesh::Mesh() : Mesh("Mesh") {}

// A mesh starts with one empty sub-mesh. Clear and SetSubMeshCount keep at least one too, so
// sub-mesh 0 can be filled without creating it first.
Mesh::Mesh(std::string name) {
    SetName(std::move(name));
    subMeshes_.push_back({});
}

// CopyFrom leaves the name alone, so the name is passed to the constructor here.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto m = std::make_shared<Mesh>(GetName());
    m->CopyFrom(*this);
    return m;
}

// The version counters are raised rather than copied from the source. Readers of this mesh hold
// numbers from its own sequence, and taking over the source's counters could make a real change
// look already seen.
void Mesh::CopyFrom(const Mesh& o) {
    if (&o == this) return;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    tangents_ = o.tangents_;
    uv_[0] = o.uv_[0];
    uv_[1] = o.uv_[1];
    colors32_ = o.colors32_;
    colors_ = o.colors_;
    indices_ = o.indices_;
    subMeshes_ = o.subMeshes_;
    blendShapes_ = o.blendShapes_;
    boneWeights_ = o.boneWeights_;
    bindPoses_ = o.bindPoses_;
    bounds_ = o.bounds_;
    indexFormat_ = o.indexFormat_;
    // The source's readable flag is not inherited: a copy of a mesh marked unreadable is readable
    // again.
    readable_ = true;
    dynamic_ = o.dynamic_;
    LayoutChanged(kAttrAll);
    ++indexVersion_;
    ++blendShapeVersion_;
}

void Mesh::Clear(bool /*keepVertexLayout*/) {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_[0].clear();
    uv_[1].clear();
    colors32_.clear();
    colors_.clear();
    indices_.clear();
    // Back to the single empty sub-mesh, not to an empty list.
    subMeshes_.assign(1, {});
    blendShapes_.clear();
    boneWeights_.clear();
    bounds_ = Bounds();
    LayoutChanged(kAttrAll);
    ++indexVersion_;
    ++blendShapeVersion_;
}

// The result is a reference, so a bad channel needs an empty vector that outlives the call; hence
// the static.
const std::vector<Vec2>& Mesh::GetUV(int channel) const {
    static const std::vector<Vec2> kEmpty;
    if (channel < 0 || channel > 1) return kEmpty;
    return uv_[channel];
}

// Colours live in one of two forms, as each colour setter clears the other array. Byte colours are
// returned as stored, float colours are converted into a new vector, and a mesh without colours
// gives an empty one.
std::vector<Color32> Mesh::GetColors32() const {
    if (!colors32_.empty()) return colors32_;
    std::vector<Color32> out(colors_.size());
    for (size_t i = 0; i < colors_.size(); ++i)
        out[i] = ToColor32(colors_[i]);
    return out;
}

std::vector<Color> Mesh::GetColors() const {
    if (!colors_.empty()) return colors_;
    std::vector<Color> out(colors32_.size());
    for (size_t i = 0; i < colors32_.size(); ++i)
        out[i] = ToColor(colors32_[i]);
    return out;
}

// With an unchanged count this is a plain position edit and everything else stays. Bounds, normals
// and tangents are not recomputed in either case; call the Recalculate methods when the shape has
// changed.
void Mesh::SetVertices(std::vector<Vec3> v) {
    const bool countChanged = v.size() != vertices_.size();
    vertices_ = std::move(v);
    if (!countChanged) {
        RecordChange(0, GetVertexCount(), kAttrPosition, false);
        return;
    }
    // Attributes of another length would index past the positions: drop them.
    const size_t n = vertices_.size();
    // Going from 4 to 6 vertices with 4 normals stored clears the normals, while empty arrays stay
    // empty. Bind poses are not per vertex and are left out.
    auto dropIfMismatch = [n](auto& vec) {
        if (!vec.empty() && vec.size() != n) vec.clear();
    };
    dropIfMismatch(normals_);
    dropIfMismatch(tangents_);
    dropIfMismatch(uv_[0]);
    dropIfMismatch(uv_[1]);
    dropIfMismatch(colors32_);
    dropIfMismatch(colors_);
    dropIfMismatch(boneWeights_);
    // Frame deltas are stored per vertex, so they cannot outlive a change of count.
    if (!blendShapes_.empty()) {
        RENDER_WARN("Mesh '{}': vertex count changed, blend shapes dropped", GetName());
        blendShapes_.clear();
        ++blendShapeVersion_;
    }
    // More vertices may no longer fit 16-bit indices, even though the index list itself did not
    // change.
    CheckIndexFormat();
    LayoutChanged(kAttrAll);
}

// An empty array passes, because setting one is how an attribute is removed. Otherwise the length
// must equal the current position count, and a mismatch leaves the mesh as it was.
template <class T>
static bool CheckLength(const Mesh& m, const std::vector<T>& v, const char* what) {
    if (!v.empty() && static_cast<int>(v.size()) != m.GetVertexCount()) {
        RENDER_ERROR("Mesh '{}': {} count {} does not match the vertex count {}", m.GetName(), what, v.size(),
                     m.GetVertexCount());
        return false;
    }
    return true;
}

void Mesh::SetNormals(std::vector<Vec3> n) {
    if (!CheckLength(*this, n, "normal")) return;
    // Going from absent to present or back changes the set of vertex buffers and needs a layout
    // change. Replacing normals with normals is only a data change over the whole range.
    const bool layout = n.empty() != normals_.empty();
    normals_ = std::move(n);
    layout ? LayoutChanged(kAttrNormal) : RecordChange(0, GetVertexCount(), kAttrNormal, false);
}

void Mesh::SetTangents(std::vector<Vec4> t) {
    if (!CheckLength(*this, t, "tangent")) return;
    const bool layout = t.empty() != tangents_.empty();
    tangents_ = std::move(t);
    layout ? LayoutChanged(kAttrTangent) : RecordChange(0, GetVertexCount(), kAttrTangent, false);
}

void Mesh::SetUV(int channel, std::vector<Vec2> uv) {
    if (channel < 0 || channel > 1) {
        RENDER_ERROR("Mesh '{}': UV channel {} is not supported (0 or 1)", GetName(), channel);
        return;
    }
    if (!CheckLength(*this, uv, "UV")) return;
    const bool layout = uv.empty() != uv_[channel].empty();
    uv_[channel] = std::move(uv);
    const uint32_t attr = channel == 0 ? kAttrUV0 : kAttrUV1;
    layout ? LayoutChanged(attr) : RecordChange(0, GetVertexCount(), attr, false);
}

void Mesh::SetColors32(std::vector<Color32> c) {
    if (!CheckLength(*this, c, "colour")) return;
    // Switching from float to byte colours counts as a layout change even when colours were
    // present before, since the stored element type differs. This must be worked out before the
    // arrays are overwritten below.
    const bool layout = c.empty() != !HasColors() || !colors_.empty();
    colors32_ = std::move(c);
    colors_.clear();
    layout ? LayoutChanged(kAttrColor) : RecordChange(0, GetVertexCount(), kAttrColor, false);
}

void Mesh::SetColors(std::vector<Color> c) {
    if (!CheckLength(*this, c, "colour")) return;
    const bool layout = c.empty() != !HasColors() || !colors32_.empty();
    colors_ = std::move(c);
    colors32_.clear();
    layout ? LayoutChanged(kAttrColor) : RecordChange(0, GetVertexCount(), kAttrColor, false);
}

// Adjusts first and count in place and returns false when nothing is left to edit. A negative
// count means up to the end. With size 10, a request for first 8 and count 5 is logged and becomes
// first 8, count 2.
bool Mesh::ClipRange(int& first, int& count, int size, const char* what) const {
    if (count < 0) count = size - first;
    if (first < 0 || first > size || count < 0 || first + count > size) {
        RENDER_ERROR("Mesh '{}': {} range [{}, +{}) outside 0..{}", GetName(), what, first, count, size);
        first = std::clamp(first, 0, size);
        count = std::clamp(count, 0, size - first);
    }
    return count > 0;
}

// Expects a range already passed through ClipRange; it does no bounds check of its own.
template <class T>
static std::span<T> EditSpan(std::vector<T>& v, int first, int count) {
    if (count <= 0) return {};
    return std::span<T>(v.data() + first, static_cast<size_t>(count));
}

// The change is recorded when the view is handed out, not when it is written. Write before any
// reader catches up, and ask for a new view for later edits. The view points into the vector, so
// replacing the positions invalidates it.
std::span<Vec3> Mesh::EditVertices(int first, int count) {
    if (!ClipRange(first, count, static_cast<int>(vertices_.size()), "vertex")) return {};
    RecordChange(first, count, kAttrPosition, false);
    return EditSpan(vertices_, first, count);
}

std::span<Vec3> Mesh::EditNormals(int first, int count) {
    if (!ClipRange(first, count, static_cast<int>(normals_.size()), "normal")) return {};
    RecordChange(first, count, kAttrNormal, false);
    return EditSpan(normals_, first, count);
}

std::span<Vec4> Mesh::EditTangents(int first, int count) {
    if (!ClipRange(first, count, static_cast<int>(tangents_.size()), "tangent")) return {};
    RecordChange(first, count, kAttrTangent, false);
    return EditSpan(tangents_, first, count);
}

// The range is clipped against the byte array, so a mesh holding float colours yields an empty
// view and records nothing.
std::span<Color32> Mesh::EditColors32(int first, int count) {
    if (!ClipRange(first, count, static_cast<int>(colors32_.size()), "colour")) return {};
    RecordChange(first, count, kAttrColor, false);
    return EditSpan(colors32_, first, count);
}

std::span<Color> Mesh::EditColors(int first, int count) {
    if (!ClipRange(first, count, static_cast<int>(colors_.size()), "colour")) return {};
    RecordChange(first, count, kAttrColor, false);
    return EditSpan(colors_, first, count);
}

std::span<Vec2> Mesh::EditUV(int channel, int first, int count) {
    if (channel < 0 || channel > 1) return {};
    if (!ClipRange(first, count, static_cast<int>(uv_[channel].size()), "UV")) return {};
    RecordChange(first, count, channel == 0 ? kAttrUV0 : kAttrUV1, false);
    return EditSpan(uv_[channel], first, count);
}

// Asking for 16-bit on a mesh that is too large does not stick: the check switches it straight
// back to 32-bit.
void Mesh::SetIndexFormat(IndexFormat f) {
    indexFormat_ = f;
    CheckIndexFormat();
    ++indexVersion_;
}

// Only widens. A mesh that shrinks later stays at 32-bit until SetIndexFormat is called.
void Mesh::CheckIndexFormat() {
    if (indexFormat_ != IndexFormat::UInt16) return;
    uint32_t maxIndex = 0;
    for (uint32_t i : indices_)
        maxIndex = std::max(maxIndex, i);
    // 65536 vertices with a largest index of 65535 still fit in 16 bits; one more vertex forces
    // the switch, even if no triangle uses it.
    if (vertices_.size() > 65536 || maxIndex > 65535) {
        // Truncated 16-bit indices would scramble the surface; widen instead.
        RENDER_WARN("Mesh '{}': {} vertices need 32-bit indices, switching the index format", GetName(),
                    vertices_.size());
        indexFormat_ = IndexFormat::UInt32;
        ++indexVersion_;
    }
}

// Relies on sub-meshes lying back to back in the index list in order. With ranges (0,6), (6,3) and
// (9,3), shrinking to 2 cuts the list after index 9. Growing adds empty sub-meshes that start at
// the end of the list.
void Mesh::SetSubMeshCount(int n) {
    n = std::max(n, 1);
    const int old = GetSubMeshCount();
    if (n < old) {
        // Keep the surviving sub-meshes' indices, drop the rest.
        indices_.resize(static_cast<size_t>(subMeshes_[n - 1].indexStart + subMeshes_[n - 1].indexCount));
        subMeshes_.resize(static_cast<size_t>(n));
    } else {
        subMeshes_.resize(static_cast<size_t>(n), SubMeshDescriptor{static_cast<int>(indices_.size()), 0});
    }
    ++indexVersion_;
}

std::vector<int> Mesh::GetTriangles() const {
    return std::vector<int>(indices_.begin(), indices_.end());
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        RENDER_ERROR("Mesh '{}': sub-mesh {} out of range", GetName(), subMesh);
        return {};
    }
    const auto& s = subMeshes_[static_cast<size_t>(subMesh)];
    return std::vector<int>(indices_.begin() + s.indexStart, indices_.begin() + s.indexStart + s.indexCount);
}

SubMeshDescriptor Mesh::GetSubMesh(int subMesh) const {
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) return {};
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// Validates before clearing, so a bad list leaves the old triangles in place. The second check, in
// the overload called below, then passes on the same data.
void Mesh::SetTriangles(std::span<const int> triangles, bool calculateBounds) {
    if (!ValidTriangles(triangles)) return;
    subMeshes_.assign(1, {});
    indices_.clear();
    SetTriangles(triangles, 0, calculateBounds);
}

// Replaces one sub-mesh's slice of the shared index list and shifts the ones behind it. With
// ranges (0,6) and (6,3), giving sub-mesh 0 three indices makes delta -3 and moves the second to
// start at 3.
void Mesh::SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds) {
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        RENDER_ERROR("Mesh '{}': sub-mesh {} out of range (count {})", GetName(), subMesh, GetSubMeshCount());
        return;
    }
    if (!ValidTriangles(triangles)) return;
    auto& s = subMeshes_[static_cast<size_t>(subMesh)];
    const int delta = static_cast<int>(triangles.size()) - s.indexCount;
    // ValidTriangles has ruled out negative values, so the conversion to unsigned loses nothing.
    std::vector<uint32_t> fresh(triangles.begin(), triangles.end());
    indices_.erase(indices_.begin() + s.indexStart, indices_.begin() + s.indexStart + s.indexCount);
    indices_.insert(indices_.begin() + s.indexStart, fresh.begin(), fresh.end());
    s.indexCount = static_cast<int>(triangles.size());
    for (size_t k = static_cast<size_t>(subMesh) + 1; k < subMeshes_.size(); ++k)
        subMeshes_[k].indexStart += delta;
    CheckIndexFormat();
    ++indexVersion_;
    // Bounds come from all vertices, not just those this sub-mesh uses.
    if (calculateBounds) RecalculateBounds();
}

// Indices are checked against the current vertex count, so positions must be set before triangles.
// An empty list is valid and empties the sub-mesh.
bool Mesh::ValidTriangles(std::span<const int> triangles) const {
    if (triangles.size() % 3 != 0) {
        RENDER_ERROR("Mesh '{}': triangle list length {} is not a multiple of 3", GetName(),
                     triangles.size());
        return false;
    }
    const int n = GetVertexCount();
    for (int i : triangles) {
        if (i < 0 || i >= n) {
            RENDER_ERROR("Mesh '{}': triangle index {} out of range (vertex count {})", GetName(), i, n);
            return false;
        }
    }
    return true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the opposite extremes lets the first vertex set both corners. An empty mesh
    // must return earlier, or these values would end up in the bounds.
    Vec3 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (const Vec3& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = BoundsFromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    const size_t n = vertices_.size();
    std::vector<Vec3> acc(n, Vec3(0));
    // Writing the test as t + 2 < size avoids the unsigned wrap-around that size - 2 would give on
    // an empty list.
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // Left-handed, clockwise front faces: (b-a)x(c-a) points outwards. Length = 2*area weights it.
        const Vec3 fn = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        acc[a] += fn;
        acc[b] += fn;
        acc[c] += fn;
    }
    for (Vec3& v : acc) {
        const float len = glm::length(v);
        // Vertices used by no triangle, or only by zero-area ones, get a zero normal instead of a
        // division by zero.
        v = len > 1e-20f ? v / len : Vec3(0, 0, 0);
    }
    const bool layout = normals_.empty() && n > 0;
    normals_ = std::move(acc);
    layout ? LayoutChanged(kAttrNormal) : RecordChange(0, static_cast<int>(n), kAttrNormal, false);
}

// Sums a U and a V direction per vertex over its triangles, then makes the U direction
// perpendicular to the normal. Run it after RecalculateNormals if the positions moved, since it
// reads the stored normals.
void Mesh::RecalculateTangents() {
    const size_t n = vertices_.size();
    if (uv_[0].size() != n || normals_.size() != n) {
        RENDER_ERROR("Mesh '{}': tangents need UV0 and normals", GetName());
        return;
    }
    std::vector<Vec3> tan(n, Vec3(0)), bit(n, Vec3(0));
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const uint32_t i0 = indices_[t], i1 = indices_[t + 1], i2 = indices_[t + 2];
        const Vec3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
        const Vec2 d1 = uv_[0][i1] - uv_[0][i0], d2 = uv_[0][i2] - uv_[0][i0];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // A triangle whose UVs collapse to a line or point has no usable direction and would
        // divide by about zero, so it adds nothing.
        if (std::fabs(det) < 1e-20f) continue;
        const float r = 1.f / det;
        // Solves the two edges for the directions in which U and V grow. With UV edges (1,0) and
        // (0,1), det is 1, sdir is e1 and tdir is e2.
        const Vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        const Vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t i : {i0, i1, i2}) {
            tan[i] += sdir;
            bit[i] += tdir;
        }
    }
    std::vector<Vec4> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& nn = normals_[i];
        // Removes the part along the normal, which assumes normals of unit length.
        Vec3 t = tan[i] - nn * glm::dot(nn, tan[i]);
        float len = glm::length(t);
        if (len < 1e-12f) {
            // No usable UV gradient: any direction perpendicular to the normal.
            t = std::fabs(nn.x) < 0.9f ? glm::cross(nn, Vec3(1, 0, 0)) : glm::cross(nn, Vec3(0, 1, 0));
            len = glm::length(t);
            t = len > 0 ? t / len : Vec3(1, 0, 0);
        } else {
            t /= len;
        }
        // Left-handed basis: bitangent = cross(normal, tangent) * w.
        const float w = glm::dot(glm::cross(nn, t), bit[i]) < 0.f ? -1.f : 1.f;
        out[i] = Vec4(t, w);
    }
    const bool layout = tangents_.empty() && n > 0;
    tangents_ = std::move(out);
    layout ? LayoutChanged(kAttrTangent) : RecordChange(0, static_cast<int>(n), kAttrTangent, false);
}

const std::string& Mesh::GetBlendShapeName(int shape) const {
    static const std::string kEmpty;
    if (shape < 0 || shape >= GetBlendShapeCount()) return kEmpty;
    return blendShapes_[static_cast<size_t>(shape)].name;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Mesh::GetBlendShapeFrameCount(int shape) const {
    if (shape < 0 || shape >= GetBlendShapeCount()) return 0;
    return static_cast<int>(blendShapes_[static_cast<size_t>(shape)].frames.size());
}

// GetBlendShapeFrameCount returns 0 for a bad shape, so this one test covers both indices. The
// pointer refers to the mesh's own storage; do not hold it across calls that add or clear shapes.
const BlendShapeFrame* Mesh::GetBlendShapeFrame(int shape, int frame) const {
    if (frame < 0 || frame >= GetBlendShapeFrameCount(shape)) return nullptr;
    return &blendShapes_[static_cast<size_t>(shape)].frames[static_cast<size_t>(frame)];
}

float Mesh::GetBlendShapeFrameWeight(int shape, int frame) const {
    const BlendShapeFrame* f = GetBlendShapeFrame(shape, frame);
    return f ? f->weight : 0.f;
}

// Null outputs are skipped. On a bad index the outputs are left untouched.
bool Mesh::GetBlendShapeFrameVertices(int shape, int frame, std::vector<Vec3>* dv, std::vector<Vec3>* dn,
                                      std::vector<Vec3>* dt) const {
    const BlendShapeFrame* f = GetBlendShapeFrame(shape, frame);
    if (!f) {
        RENDER_ERROR("Mesh '{}': blend shape {} frame {} out of range", GetName(), shape, frame);
        return false;
    }
    const size_t n = vertices_.size();
    auto fill = [n](std::vector<Vec3>* out, const std::vector<Vec3>& src) {
        if (!out) return;
        if (src.size() == n) {
            *out = src;
        } else {
            out->assign(n, Vec3(0));
        }
    };
    fill(dv, f->deltaVertices);
    fill(dn, f->deltaNormals);
    fill(dt, f->deltaTangents);
    return true;
}

// Sizes are checked before a new shape is created, so a rejected call leaves no empty shape
// behind. For an existing shape, a frame at weight 50 can be followed by 100 but not by another
// 50.
bool Mesh::AddBlendShapeFrame(std::string_view name, float frameWeight, std::vector<Vec3> dv,
                              std::vector<Vec3> dn, std::vector<Vec3> dt) {
    const size_t n = vertices_.size();
    if (dv.size() != n || (!dn.empty() && dn.size() != n) || (!dt.empty() && dt.size() != n)) {
        RENDER_ERROR("Mesh '{}': blend shape '{}' delta arrays do not match the vertex count {}", GetName(),
                     name, n);
        return false;
    }
    int idx = GetBlendShapeIndex(name);
    if (idx >= 0) {
        const auto& frames = blendShapes_[static_cast<size_t>(idx)].frames;
        if (!frames.empty() && frameWeight <= frames.back().weight) {
            RENDER_ERROR("Mesh '{}': blend shape '{}' frame weight {} must exceed {}", GetName(), name,
                         frameWeight, frames.back().weight);
            return false;
        }
    } else {
        blendShapes_.push_back({std::string(name), {}});
        idx = GetBlendShapeCount() - 1;
    }
    blendShapes_[static_cast<size_t>(idx)].frames.push_back(
        {frameWeight, std::move(dv), std::move(dn), std::move(dt)});
    ++blendShapeVersion_;
    return true;
}

void Mesh::ClearBlendShapes() {
    blendShapes_.clear();
    ++blendShapeVersion_;
}

// Recorded as a layout change even when weights of the same length replace old ones, so readers
// re-read the whole mesh.
void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    if (!CheckLength(*this, w, "bone weight")) return;
    boneWeights_ = std::move(w);
    LayoutChanged(kAttrSkin);
}

void Mesh::SetBindPoses(std::vector<Mat4> b) {
    bindPoses_ = std::move(b);
    // Bind poses have no counter of their own; a new set shows up through the blend shape version.
    ++blendShapeVersion_;
}

// Uploads nothing. The flag only goes from true to false here, and passing false changes nothing.
void Mesh::UploadMeshData(bool markNoLongerReadable) {
    if (markNoLongerReadable) readable_ = false;
}

// Combines the records newer than the given version into one answer. Changes at [2,+3) and [10,+1)
// give first 2 and count 9, while ranges keeps the two runs apart.
MeshChange Mesh::GetVertexChangesSince(uint64_t version) const {
    MeshChange c;
    if (version >= vertexVersion_) return c;
    c.any = true;
    // Records this reader still needs have been dropped, so no exact answer exists. The ranges
    // list stays empty here; readers must test full first.
    if (version < oldestTracked_) {
        c.full = true;
        c.count = GetVertexCount();
        c.attributes = kAttrAll;
        return c;
    }
    int lo = std::numeric_limits<int>::max(), hi = 0;
    for (const ChangeRecord& r : changes_) {
        if (r.version <= version) continue;
        c.attributes |= r.attributes;
        if (r.full) c.full = true;
        lo = std::min(lo, r.first);
        hi = std::max(hi, r.first + r.count);
        // A record without runs of its own stands for the single range in first and count.
        if (r.ranges.empty()) {
            c.ranges.push_back({r.first, r.count});
        } else {
            c.ranges.insert(c.ranges.end(), r.ranges.begin(), r.ranges.end());
        }
    }
    // One full record among the newer ones overrides the partial ranges, because they may refer to
    // an older vertex count.
    if (c.full) {
        c.first = 0;
        c.count = GetVertexCount();
        c.ranges.assign(1, {0, c.count});
    } else if (hi > lo) {
        c.first = lo;
        c.count = hi - lo;
    }
    MergeRanges(c.ranges);
    return c;
}

void Mesh::MarkVerticesChanged(int first, int count, uint32_t attributes) {
    if (!ClipRange(first, count, GetVertexCount(), "changed")) return;
    RecordChange(first, count, attributes, false);
}

// Ranges must be ascending and disjoint. With 8 vertices, [0,+4), [2,+3) and [6,+2) keep the first
// and third: the second starts before 4. The record then spans first 0, count 8 with two runs. As
// with the Edit views, the change is recorded before the caller writes.
MeshRangeEdit Mesh::EditRanges(std::span<const VertexRange> ranges, uint32_t attributes) {
    MeshRangeEdit e;
    const int n = GetVertexCount();
    std::vector<VertexRange> kept;
    kept.reserve(ranges.size());
    int end = 0;
    for (const VertexRange& r : ranges) {
        if (r.count <= 0) continue;
        // Since end starts at 0, the first comparison also rejects a negative start.
        if (r.first < end || r.End() > n) {
            RENDER_ERROR("Mesh '{}': edit range [{}, +{}) overlaps, is out of order or outside 0..{}",
                         GetName(), r.first, r.count, n);
            continue;
        }
        kept.push_back(r);
        end = r.End();
    }
    if (kept.empty()) return e;
    // Views cover the whole array, so callers index them by vertex number and not relative to a
    // range. An attribute that was not asked for or is absent gives an empty view.
    auto whole = [n](auto& v, uint32_t asked, uint32_t bit) {
        using T = typename std::remove_reference_t<decltype(v)>::value_type;
        return (asked & bit) && static_cast<int>(v.size()) == n ? std::span<T>(v) : std::span<T>();
    };
    e.vertices = whole(vertices_, attributes, kAttrPosition);
    e.normals = whole(normals_, attributes, kAttrNormal);
    e.tangents = whole(tangents_, attributes, kAttrTangent);
    e.colors32 = whole(colors32_, attributes, kAttrColor);
    const int first = kept.front().first, count = kept.back().End() - first;
    // A single run is already described by first and count, which must be taken before the list is
    // cleared or moved.
    if (kept.size() == 1) kept.clear();
    RecordChange(first, count, attributes, false, std::move(kept));
    return e;
}

// The version is raised first, so a record carries the version that readers reach once they have
// applied it.
void Mesh::RecordChange(int first, int count, uint32_t attributes, bool full,
                        std::vector<VertexRange> ranges) {
    ++vertexVersion_;
    changes_.push_back({vertexVersion_, first, count, attributes, full, std::move(ranges)});
    if (changes_.size() > kMaxChangeRecords) {
        // Anyone older than the dropped record has to re-read everything.
        oldestTracked_ = changes_.front().version;
        changes_.erase(changes_.begin());
    }
}

// Raises the layout version as well as the vertex version. Call it after the arrays have their new
// size, because the record takes the current vertex count.
void Mesh::LayoutChanged(uint32_t attributes) {
    ++layoutVersion_;
    RecordChange(0, GetVertexCount(), attributes, true);
}

}  // namespace engine
