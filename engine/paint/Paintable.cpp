/*
 * Brushes paint into a CPU texel buffer laid out by a mesh's UVs, and each change is then pushed
 * to a texture bound to a material. A pointer ray finds a target object, sphere brushes fan out to
 * the activated textures of their group beneath it, and each texture brings its texel map up to
 * date with the mesh before a dab runs. The painted buffer is either the texture's own texels or a
 * separate height buffer from which normals are derived. Counters are registered with a texture as
 * plain pointers and follow that painted buffer, so they must be detached before they go away.
 */
#include "engine/paint/Paintable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

// ----- PaintableTexture -----

PaintableTexture::PaintableTexture() {
    SetFrameCallbacks(0);
}
PaintableTexture::~PaintableTexture() = default;

void PaintableTexture::Start() {
    // Activate refills the texture, so running it again here would wipe anything painted after an
    // earlier manual activation.
    if (activateOnStart && !IsActivated()) Activate();
}

void PaintableTexture::OnDestroy() {
    // The counters belong to other components; only the pointers are dropped here.
    counters_.clear();
}

Mesh* PaintableTexture::GetPaintedMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->GetSharedMesh() : nullptr;
}

PaintableTexture* PaintableTexture::FindOn(GameObject* go, int group) {
    // A null object gives no match, and textures of the right group that are not yet activated are
    // passed over.
    if (!go) return nullptr;
    for (PaintableTexture* p : go->GetComponentsInChildren<PaintableTexture>()) {
        if (p->group == group && p->IsActivated()) return p;
    }
    return nullptr;
}

bool PaintableTexture::Activate() {
    // Sizes from 1 to 8192 are accepted, so 8193 fails. A failure returns before anything is
    // touched, leaving an earlier texture and its paint in place.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("PaintableTexture: bad size {}x{} on {}", width, height, GetGameObject()->GetName());
        return false;
    }
    // A texture of the right size is kept, so others sharing the pointer stay connected. A new
    // size makes a new object, which is why the material is bound again below.
    if (!texture_ || texture_->GetWidth() != width || texture_->GetHeight() != height) {
        texture_ = std::make_shared<Texture2D>(width, height);
        texture_->SetName(GetGameObject()->GetName() + " paint");
    }
    // Forces a full bake. CatchUpMesh does not compare uvChannel or dilation, so edits to those
    // two are picked up through this reset.
    mappedMesh_ = nullptr;
    // The result is ignored on purpose of order: a missing mesh does not stop activation, because
    // every paint call tries to catch up again.
    CatchUpMesh();
    Fill(texture.Get(), color);
    if (!propertyName.empty()) {
        if (auto* renderer = GetComponent<Renderer>()) {
            std::vector<Material*> materials = renderer->GetMaterials();
            // A slot outside the material list, or an empty one, leaves the texture unbound, yet
            // activation still succeeds and painting works.
            if (slotIndex >= 0 && slotIndex < static_cast<int>(materials.size()) &&
                materials[static_cast<size_t>(slotIndex)]) {
                materials[static_cast<size_t>(slotIndex)]->SetTexture(propertyName,
                                                                      std::shared_ptr<Texture>(texture_));
            }
        }
    }
    return true;
}

// Brings map_ in line with the current mesh by the cheapest route: nothing when the versions
// match, a refit when only positions moved, a full build otherwise. Code that reads map_ calls
// this first; true also means that the mesh is not null.
bool PaintableTexture::CatchUpMesh() {
    Mesh* mesh = GetPaintedMesh();
    if (!mesh) {
        map_.Clear();
        mappedMesh_ = nullptr;
        return false;
    }
    // Another mesh, new indices, a new layout or a new texture size each rule out reusing the
    // existing map.
    bool rebake = mesh != mappedMesh_ || mesh->GetIndexVersion() != mappedIndexVersion_ ||
                  mesh->GetLayoutVersion() != mappedLayoutVersion_ || map_.Width() != width ||
                  map_.Height() != height;
    if (!rebake && mesh->GetVertexVersion() != mappedVertexVersion_) {
        MeshChange change = mesh->GetVertexChangesSince(mappedVertexVersion_);
        uint32_t uvBit = uvChannel == 1 ? kAttrUV1 : kAttrUV0;
        // The UVs are an input of Build but not of Refit, so a change to the channel in use needs
        // a rebuild. A change to the other UV channel alone does not.
        if (change.full || (change.attributes & uvBit)) {
            rebake = true;
        } else if (change.attributes & kAttrPosition) {
            // Hands over the new positions, so that dabs on a deformed mesh are tested against its
            // present shape.
            map_.Refit(mesh->GetVertices());
        }
        // Recorded even when neither branch above applied, so an irrelevant change, such as one to
        // another attribute, is not examined again on the next call.
        mappedVertexVersion_ = mesh->GetVertexVersion();
    }
    if (rebake) {
        const std::vector<Vec2>& uv = mesh->GetUV(uvChannel == 1 ? 1 : 0);
        if (!map_.Build(mesh->GetVertices(), uv, mesh->GetIndices(), width, height, dilation)) {
            Log::Warning("PaintableTexture: {} has no usable UV{} layout", mesh->GetName(), uvChannel);
        }
        // The versions are stored whether or not Build succeeded; the return value below tells
        // callers if the map can be used.
        mappedMesh_ = mesh;
        mappedVertexVersion_ = mesh->GetVertexVersion();
        mappedIndexVersion_ = mesh->GetIndexVersion();
        mappedLayoutVersion_ = mesh->GetLayoutVersion();
    }
    return map_.IsBuilt();
}

// Overwrites the whole painted buffer and uploads it. It does not bump modifiedCount_ or raise
// OnModified, so activation stays silent and Clear adds both itself.
void PaintableTexture::Fill(const Texture2D* image, const Color& tint) {
    if (!texture_) return;
    // The height buffer must be sized or emptied before PaintPixels is called, since that choice
    // decides which buffer it returns, and resizing later would invalidate the span.
    if (normalMapConversion) {
        heights_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 0));
    } else {
        heights_.clear();
    }
    std::span<Color32> px = PaintPixels();
    if (image && image->GetWidth() > 0 && image->GetHeight() > 0) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Color c =
                    image->GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                            (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
                px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    ToColor32(Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a));
            }
        }
    } else {
        std::fill(px.begin(), px.end(), ToColor32(tint));
    }
    // The fill wrote past the counters without telling them of single texels, so they count the
    // buffer afresh. They see the painted values, not the normals made on the next line.
    for (PaintCounter* c : counters_)
        c->Recount(px);
    if (normalMapConversion) ConvertToNormals({0, 0, width, height});
    texture_->MarkAllDirty();
    texture_->Apply(false);
}

void PaintableTexture::Clear() {
    Clear(texture.Get(), color);
}
void PaintableTexture::Clear(const Color& fill) {
    Clear(nullptr, fill);
}

void PaintableTexture::Clear(const Texture2D* image, const Color& tint) {
    // An inactive texture is activated first, which fills it with the default look; the fill below
    // then replaces that with the requested one.
    if (!texture_ && !Activate()) return;
    Fill(image, tint);
    ++modifiedCount_;
    OnModified.Invoke();
}

std::span<Color32> PaintableTexture::PaintPixels() {
    // Both conditions matter: switching normalMapConversion on after a plain fill leaves heights_
    // empty, so painting stays on the texture until the next fill creates the heights.
    if (normalMapConversion && !heights_.empty()) return heights_;
    return texture_ ? texture_->GetRawPixelsForWrite() : std::span<Color32>();
}

std::span<const Color32> PaintableTexture::GetPaintPixels() const {
    if (normalMapConversion && !heights_.empty()) return heights_;
    return texture_ ? texture_->GetRawPixels() : std::span<const Color32>();
}

// Rebuilds the normals inside the rectangle from heights_. It only writes texels; marking them
// dirty and applying them is left to the caller.
void PaintableTexture::ConvertToNormals(const PixelRect& rect) {
    if (heights_.empty() || !texture_) return;
    int w = texture_->GetWidth(), h = texture_->GetHeight();
    auto heightAt = [&](int x, int y) {
        // Neighbours beyond the border repeat the edge texel, so the outermost texels need no
        // special case and the texture does not wrap.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const Color32& c = heights_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        // The height is the luminance scaled to 0..1; the alpha of the paint has no effect on it.
        return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.f;
    };
    std::span<Color32> out = texture_->GetRawPixelsForWrite();
    // Clipping to the texture lets callers pass a rectangle that reaches over the border.
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.width, w), y1 = std::min(rect.y + rect.height, h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Sobel slopes of the height field.
            float dx = (heightAt(x + 1, y - 1) + 2.f * heightAt(x + 1, y) + heightAt(x + 1, y + 1)) -
                       (heightAt(x - 1, y - 1) + 2.f * heightAt(x - 1, y) + heightAt(x - 1, y + 1));
            float dy = (heightAt(x - 1, y + 1) + 2.f * heightAt(x, y + 1) + heightAt(x + 1, y + 1)) -
                       (heightAt(x - 1, y - 1) + 2.f * heightAt(x, y - 1) + heightAt(x + 1, y - 1));
            // The kernel weights on each side add up to 4, so 0.25 brings the slope back to -1..1.
            // With strength 4, a full step from 0 to 1 along x gives (-4, 0, 1) before
            // normalizing, or about (-0.97, 0, 0.24).
            Vec3 n = glm::normalize(Vec3(-dx * normalStrength * 0.25f, -dy * normalStrength * 0.25f, 1.f));
            // Maps -1..1 to 0..1 for storage, so a flat area becomes (0.5, 0.5, 1).
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                ToColor32(Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.f));
        }
    }
}

// Uploads a changed rectangle, then bumps the counter and raises the event last, so listeners find
// the finished texture. The texture must exist.
void PaintableTexture::Publish(const PixelRect& dirty) {
    if (normalMapConversion && !heights_.empty()) {
        // Normals next to a changed height change too.
        int gx = std::max(dirty.x - 1, 0), gy = std::max(dirty.y - 1, 0);
        // Grows the rectangle by one texel on each side, within the texture: x = 10 with width 4
        // becomes x = 9 with width 6, while x = 0 with width 4 becomes x = 0 with width 5.
        PixelRect grown{gx, gy, std::min(dirty.x + dirty.width + 1, width) - gx,
                        std::min(dirty.y + dirty.height + 1, height) - gy};
        ConvertToNormals(grown);
        texture_->MarkDirty(grown);
        texture_->Apply(false);
        ++modifiedCount_;
        OnModified.Invoke();
        return;
    }
    texture_->MarkDirty(dirty);
    texture_->Apply(false);
    ++modifiedCount_;
    OnModified.Invoke();
}

DabResult PaintableTexture::PaintSphere(Vec3 worldCentre, const PaintBrush& brush) {
    if (!texture_ && !Activate()) return {};
    // Must come before the mesh is used below: success guarantees a mesh and a map that fits its
    // current vertices.
    if (!CatchUpMesh()) return {};
    Mesh* mesh = GetPaintedMesh();
    DabResult r = engine::PaintDab(map_, mesh->GetVertices(), GetTransform()->GetLocalToWorldMatrix(),
                                   worldCentre, brush, PaintPixels(), counters_);
    // A dab that leaves every texel as it was causes no upload and no event.
    if (r.changed > 0) Publish(r.dirty);
    return r;
}

DabResult PaintableTexture::PaintAt(const RaycastHit& hit, const PaintBrush& brush) {
    Vec3 centre = hit.point;
    Mesh* mesh = GetPaintedMesh();
    auto* collider = dynamic_cast<MeshCollider*>(hit.collider);
    // The triangle index only has meaning for the mesh that the collider used, so it is trusted
    // only when that is the very mesh being painted, on this same object.
    if (mesh && collider && collider->GetGameObject() == GetGameObject() &&
        collider->GetSharedMesh() == mesh && hit.triangleIndex >= 0) {
        const auto& idx = mesh->GetIndices();
        const auto& pos = mesh->GetVertices();
        // Each triangle takes three indices, so triangle 5 starts at index 15. The bounds check
        // below covers a hit recorded before the mesh was changed; it falls back to the hit point.
        size_t t = static_cast<size_t>(hit.triangleIndex) * 3;
        if (t + 2 < idx.size() && idx[t] < pos.size() && idx[t + 1] < pos.size() && idx[t + 2] < pos.size()) {
            const Vec3& b = hit.barycentricCoordinate;
            // Weighting the present corner positions by the barycentric coordinate keeps the dab
            // on the same spot of the surface when the mesh has deformed since the hit.
            Vec3 local = pos[idx[t]] * b.x + pos[idx[t + 1]] * b.y + pos[idx[t + 2]] * b.z;
            centre = GetTransform()->TransformPoint(local);
        }
    }
    return PaintSphere(centre, brush);
}

DabResult PaintableTexture::PaintStroke(Vec3 from, Vec3 to, const PaintBrush& brush, float spacing) {
    // The lower bound keeps the step above zero for a brush without radius, which would otherwise
    // divide by zero below.
    float step = std::max(brush.radius * std::clamp(spacing, 0.05f, 2.f), 1e-4f);
    float len = glm::length(to - from);
    // One dab more than the number of gaps, so both ends are painted: radius 1, spacing 0.25 and
    // length 1 give 4 gaps and 5 dabs. At the cap of 512 the dabs spread further apart instead of
    // the stroke ending early.
    int dabs = std::min(1 + static_cast<int>(std::ceil(len / step)), 512);
    DabResult total;
    PixelRect dirty;
    for (int i = 0; i < dabs; ++i) {
        // A stroke without length has a single dab, placed at its end point.
        float t = dabs > 1 ? static_cast<float>(i) / static_cast<float>(dabs - 1) : 1.f;
        if (!texture_ && !Activate()) return {};
        if (!CatchUpMesh()) return {};
        DabResult r =
            engine::PaintDab(map_, GetPaintedMesh()->GetVertices(), GetTransform()->GetLocalToWorldMatrix(),
                             from + (to - from) * t, brush, PaintPixels(), counters_);
        total.touched += r.touched;
        total.changed += r.changed;
        dirty = dirty.Union(r.dirty);
    }
    total.dirty = dirty;
    // Publishing once with the union of all dabs gives one upload and one OnModified for the whole
    // stroke.
    if (total.changed > 0) Publish(dirty);
    return total;
}

bool PaintableTexture::RaycastSurface(const Ray& ray, float maxDistance, RaycastHit& hit) {
    if (!CatchUpMesh()) return false;
    const Mat4& m = GetTransform()->GetLocalToWorldMatrix();
    Mat4 inv = glm::inverse(m);
    Vec3 o = Vec3(inv * Vec4(ray.origin, 1.f));
    // Both ray ends are taken into local space, so scale is handled without a separate length
    // conversion. The cap keeps an infinite maxDistance from producing an endpoint that is not
    // finite.
    Vec3 far = Vec3(inv * Vec4(ray.GetPoint(std::min(maxDistance, 1e5f)), 1.f));
    Vec3 d = far - o;
    SurfaceRayHit h;
    // The direction is not normalized, so the limit 1 means the full distance: under a scale of 2,
    // a reach of 10 world units becomes a local vector of length 5.
    if (!map_.Raycast(GetPaintedMesh()->GetVertices(), o, d, 1.f, h)) return false;
    hit = RaycastHit{};
    hit.point = Vec3(m * Vec4(h.point, 1.f));
    // Measured again in world space, because the local length differs under scale.
    hit.distance = glm::length(hit.point - ray.origin);
    hit.triangleIndex = h.triangle;
    hit.barycentricCoordinate = h.barycentric;
    hit.transform = GetTransform();
    return true;
}

// Indices run row by row, so in a texture 512 wide the texel (5, 2) is 1029. True means that the
// value changed; an index out of range or an equal value gives false.
bool PaintableTexture::WriteTexel(int32_t index, Color32 value) {
    if (!texture_ || index < 0) return false;
    std::span<Color32> px = PaintPixels();
    if (static_cast<size_t>(index) >= px.size()) return false;
    Color32 before = px[static_cast<size_t>(index)];
    if (before == value) return false;
    px[static_cast<size_t>(index)] = value;
    // Counters receive the old and the new value, so they can adjust their totals without scanning
    // the buffer.
    for (PaintCounter* c : counters_)
        c->OnTexelChanged(static_cast<size_t>(index), before, value);
    return true;
}

void PaintableTexture::AddCounter(PaintCounter* counter) {
    // A counter registered twice would be told of each texel change twice.
    if (!counter || std::find(counters_.begin(), counters_.end(), counter) != counters_.end()) return;
    counters_.push_back(counter);
    // Brings a late counter up to date at once. Before activation there is nothing to count, and
    // the fill during activation does it.
    if (texture_) counter->Recount(GetPaintPixels());
}

void PaintableTexture::RemoveCounter(PaintCounter* counter) {
    // Removing a counter that was never added does nothing.
    counters_.erase(std::remove(counters_.begin(), counters_.end(), counter), counters_.end());
}

// ----- PaintSphere -----

PaintBrush PaintSphere::GetBrush() const {
    // Built from the current fields on each paint call, so edits to this component take effect
    // with the next dab or stroke.
    PaintBrush b;
    b.color = color;
    b.radius = radius;
    b.hardness = hardness;
    b.opacity = opacity;
    b.blendMode = blendMode;
    b.channelWeights = channelWeights;
    return b;
}

int64_t PaintSphere::PaintAt(const RaycastHit& hit) {
    if (!hit.collider) return 0;
    // Only the point of the hit is passed on, so this route does not use the triangle placement of
    // PaintableTexture::PaintAt.
    return PaintAt(hit.collider->GetGameObject(), hit.point);
}

int64_t PaintSphere::PaintAt(GameObject* target, Vec3 worldPoint) {
    if (!IsAlive(target)) return 0;
    int64_t changed = 0;
    PaintBrush brush = GetBrush();
    for (PaintableTexture* p : target->GetComponentsInChildren<PaintableTexture>()) {
        // Textures that are not activated are skipped rather than activated. The sum counts texels
        // over all matching textures.
        if (p->group == group && p->IsActivated()) changed += p->PaintSphere(worldPoint, brush).changed;
    }
    return changed;
}

int64_t PaintSphere::PaintStroke(GameObject* target, Vec3 from, Vec3 to) {
    if (!IsAlive(target)) return 0;
    int64_t changed = 0;
    PaintBrush brush = GetBrush();
    for (PaintableTexture* p : target->GetComponentsInChildren<PaintableTexture>()) {
        if (p->group == group && p->IsActivated()) changed += p->PaintStroke(from, to, brush).changed;
    }
    return changed;
}

// ----- counters -----

PaintableTexture* ChannelCounter::Target() {
    // An explicitly assigned texture wins over one on the same object; the result may be null.
    if (PaintableTexture* p = paintable.Get()) return p;
    return GetComponent<PaintableTexture>();
}

void ChannelCounter::OnEnable() {
    // Set before attaching, because AddCounter may count immediately and needs the threshold by
    // then.
    counts_.SetThreshold(threshold);
    if (PaintableTexture* p = Target()) {
        p->AddCounter(&counts_);
        // Remembers the texture actually registered with, so OnDisable detaches from the right one
        // even if paintable is reassigned meanwhile.
        attached_ = Ref<PaintableTexture>(p);
    }
}

void ChannelCounter::OnDisable() {
    // The texture holds the address of counts_, so it must let go of it here.
    if (PaintableTexture* p = attached_.Get()) p->RemoveCounter(&counts_);
    attached_.Reset();
}

void ChannelCounter::Recount() {
    counts_.SetThreshold(threshold);
    PaintableTexture* p = attached_.Get();
    if (!p) {
        // Without a live attachment this tries to attach again, which also covers a texture that
        // appeared after this component was enabled.
        OnEnable();
        p = attached_.Get();
    }
    if (p && p->GetTexture()) counts_.Recount(p->GetPaintPixels());
}

PaintableTexture* ChangeCounter::Target() {
    if (PaintableTexture* p = paintable.Get()) return p;
    return GetComponent<PaintableTexture>();
}

void ChangeCounter::SetUpReference(PaintableTexture* target) {
    counts_.SetTolerance(tolerance);
    // The reference colour takes precedence, then the reference texture, then a snapshot of the
    // current paint.
    if (useReferenceColor) {
        counts_.SetReferenceColor(ToColor32(referenceColor));
    } else if (const Texture2D* ref = referenceTexture.Get(); ref && target->GetTexture()) {
        int w = target->GetTexture()->GetWidth(), h = target->GetTexture()->GetHeight();
        std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    ToColor32(ref->GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                                    (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
        counts_.SetReference(std::move(px));
    } else if (target->GetTexture()) {
        auto raw = target->GetPaintPixels();
        // Copied, because the span looks at live texels that later dabs will change.
        counts_.SetReference(std::vector<Color32>(raw.begin(), raw.end()));
    }
}

void ChangeCounter::OnEnable() {
    PaintableTexture* p = Target();
    if (!p) return;
    // A reference taken from a texture needs texels to exist, so this counter activates its
    // target, unlike ChannelCounter.
    if (!p->IsActivated()) p->Activate();
    // The reference must be in place before AddCounter, which compares the whole buffer against it
    // straight away.
    SetUpReference(p);
    p->AddCounter(&counts_);
    attached_ = Ref<PaintableTexture>(p);
}

void ChangeCounter::OnDisable() {
    if (PaintableTexture* p = attached_.Get()) p->RemoveCounter(&counts_);
    attached_.Reset();
}

void ChangeCounter::Recount() {
    PaintableTexture* p = attached_.Get();
    if (!p) {
        OnEnable();
        // Attaching has already set the tolerance and counted.
        return;
    }
    // Only the tolerance is applied anew; the reference stays as it was when the counter was
    // attached.
    counts_.SetTolerance(tolerance);
    if (p->GetTexture()) counts_.Recount(p->GetPaintPixels());
}

// ----- HitScreenPainter -----

void HitScreenPainter::ClearInputs() {
    // With the press forgotten, the next frame with the button held counts as moved and paints
    // even if the pointer is still.
    wasDown_ = false;
    hasLast_ = false;
    lastObject_ = nullptr;
}

void HitScreenPainter::ResetConnections() {
    // wasDown_ is left alone, so a pointer at rest does not paint again until it moves, unless
    // forceDrag is set.
    hasLast_ = false;
    lastObject_ = nullptr;
}

void HitScreenPainter::Update() {
    bool held = Input::GetMouseButton(0);
    if (!held) {
        wasDown_ = false;
        hasLast_ = false;
        return;
    }
    Vec3 mouse = Input::MousePosition();
    Vec2 pointer = Vec2(mouse.x, mouse.y) + screenOffset;
    // The first frame of a press always counts as movement, so a click without dragging still
    // paints. The offset is part of the comparison, so changing it counts too.
    bool moved = !wasDown_ || pointer != lastPointer_;
    wasDown_ = true;
    lastPointer_ = pointer;
    if (!moved && !forceDrag) return;
    Camera* cam = camera.Get() ? camera.Get() : Camera::Main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Vec3(pointer, 0.f)), hit, maxDistance, layerMask)) {
        // Leaving the surface breaks the stroke; otherwise the next hit would be joined by a line
        // across the gap.
        hasLast_ = false;
        return;
    }
    GameObject* target = hit.collider->GetGameObject();
    for (PaintSphere* sphere : GetGameObject()->GetComponents<PaintSphere>()) {
        if (!sphere->IsEnabled()) continue;
        // Hits are joined only on the same object, so dragging from one object to another starts
        // with a single dab on the new one.
        if (hasLast_ && lastObject_ == target) {
            sphere->PaintStroke(target, lastPoint_, hit.point);
        } else {
            sphere->PaintAt(target, hit.point);
        }
    }
    hasLast_ = true;
    // Stored after the loop, so every brush on this object starts its stroke from the same
    // previous point.
    lastPoint_ = hit.point;
    lastObject_ = target;
}

}  // namespace engine

ENGINE_ENUM(engine::PaintBlendMode, "PaintBlendMode", {"AlphaBlend", 0}, {"Subtractive", 1}, {"Additive", 2},
            {"Replace", 3});

ENGINE_TYPE(engine::PaintableTexture, "PaintableTexture", engine::Component) {
    t.Field("slotIndex", &engine::PaintableTexture::slotIndex);
    t.Field("propertyName", &engine::PaintableTexture::propertyName);
    t.Field("uvChannel", &engine::PaintableTexture::uvChannel);
    t.Field("width", &engine::PaintableTexture::width);
    t.Field("height", &engine::PaintableTexture::height);
    t.Field("color", &engine::PaintableTexture::color);
    t.Field("texture", &engine::PaintableTexture::texture);
    t.Field("group", &engine::PaintableTexture::group);
    t.Field("dilation", &engine::PaintableTexture::dilation);
    t.Field("activateOnStart", &engine::PaintableTexture::activateOnStart);
    t.Field("normalMapConversion", &engine::PaintableTexture::normalMapConversion);
    t.Field("normalStrength", &engine::PaintableTexture::normalStrength);
    t.Method("Activate", &engine::PaintableTexture::Activate);
    // Clear is overloaded, so the cast selects the version without arguments for registration.
    t.Method("Clear", static_cast<void (engine::PaintableTexture::*)()>(&engine::PaintableTexture::Clear));
}

ENGINE_TYPE(engine::PaintSphere, "PaintSphere", engine::Component) {
    t.Field("radius", &engine::PaintSphere::radius);
    t.Field("color", &engine::PaintSphere::color);
    t.Field("hardness", &engine::PaintSphere::hardness);
    t.Field("opacity", &engine::PaintSphere::opacity);
    t.Field("blendMode", &engine::PaintSphere::blendMode);
    t.Field("channelWeights", &engine::PaintSphere::channelWeights);
    t.Field("group", &engine::PaintSphere::group);
}

// Writing threshold through this field does not count anything by itself; calling Recount applies
// it.
ENGINE_TYPE(engine::ChannelCounter, "ChannelCounter", engine::Component) {
    t.Field("paintable", &engine::ChannelCounter::paintable);
    t.Field("threshold", &engine::ChannelCounter::threshold);
    t.Method("Recount", &engine::ChannelCounter::Recount);
}

// The reference fields are read when the counter attaches, so changing them while attached needs a
// disable and enable; Recount is enough for tolerance.
ENGINE_TYPE(engine::ChangeCounter, "ChangeCounter", engine::Component) {
    t.Field("paintable", &engine::ChangeCounter::paintable);
    t.Field("tolerance", &engine::ChangeCounter::tolerance);
    t.Field("referenceTexture", &engine::ChangeCounter::referenceTexture);
    t.Field("referenceColor", &engine::ChangeCounter::referenceColor);
    t.Field("useReferenceColor", &engine::ChangeCounter::useReferenceColor);
    t.Method("Recount", &engine::ChangeCounter::Recount);
}

ENGINE_TYPE(engine::HitScreenPainter, "HitScreenPainter", engine::Component) {
    t.Field("camera", &engine::HitScreenPainter::camera);
    t.Field("screenOffset", &engine::HitScreenPainter::screenOffset);
    t.Field("forceDrag", &engine::HitScreenPainter::forceDrag);
    t.Field("layerMask", &engine::HitScreenPainter::layerMask);
    t.Field("maxDistance", &engine::HitScreenPainter::maxDistance);
    t.Method("ClearInputs", &engine::HitScreenPainter::ClearInputs);
    t.Method("ResetConnections", &engine::HitScreenPainter::ResetConnections);
}
