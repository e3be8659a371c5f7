#pragma once
// Painting components: a paintable texture bound to a mesh's UV layout and a renderer's material, the
// brush that paints spheres on it, counters that follow what was painted, and a painter driven by the
// pointer through a camera.
//   auto* paint = head->AddComponent<PaintableTexture>();   // on the object with MeshFilter + renderer
//   paint->width = paint->height = 512; paint->Activate();
//   paint->PaintAt(hit, brush);                               // hit from a ray cast on the head's collider

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/paint/PaintOps.h"
#include "engine/paint/TexelSurfaceMap.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Camera;

class PaintableTexture : public Component {
public:
    PaintableTexture();
    ~PaintableTexture() override;

    // Designer-set (read at Activate).
    int slotIndex = 0;                      // material slot of the renderer on this object
    std::string propertyName = "_MainTex";  // texture property the paint goes to ("" = none)
    int uvChannel = 0;                      // 0 or 1
    int width = 512;
    int height = 512;
    Color color{1.f, 1.f, 1.f, 1.f};  // fill colour
    Ref<Texture2D> texture;           // optional start image (scaled to width x height), times color
    int group = 0;                    // brushes paint only textures of their group
    int dilation = 2;                 // texels of seam padding round each UV island
    // The painted values are heights (luminance); the texture shows the normal map derived from them.
    bool normalMapConversion = false;
    float normalStrength = 4.f;  // slope scale of the derived normals
    bool activateOnStart = true;

    // Creates the texture, bakes the texel map and puts the texture on the material. Safe to call again.
    bool Activate();
    bool IsActivated() const { return texture_ != nullptr; }
    // Refills with the fill colour and start image (the counters recount).
    void Clear();
    void Clear(const Color& fill);
    void Clear(const Texture2D* image, const Color& tint);

    // A sphere (world centre, brush radius) on the surface; only texels near it are visited.
    DabResult PaintSphere(Vec3 worldCentre, const PaintBrush& brush);
    // At a ray-cast hit on this object's collider. A mesh hit on this object's own mesh is placed by its
    // triangle and barycentric coordinate on the mesh as it is now; other hits by their point.
    DabResult PaintAt(const RaycastHit& hit, const PaintBrush& brush);
    // A stroke from a to b: dabs spaced by a fraction of the radius.
    DabResult PaintStroke(Vec3 from, Vec3 to, const PaintBrush& brush, float spacing = 0.25f);
    // The nearest surface hit of a world ray on this object's mesh (no collider needed).
    bool RaycastSurface(const Ray& ray, float maxDistance, RaycastHit& hit);

    Texture2D* GetTexture() const { return texture_.get(); }
    // What brushes paint and counters count: the texture's texels, or the heights under a normal map.
    std::span<const Color32> GetPaintPixels() const;
    std::shared_ptr<Texture2D> GetTexturePtr() const { return texture_; }
    const TexelSurfaceMap& GetMap() const { return map_; }
    Mesh* GetPaintedMesh() const;
    // Bumped by every dab that changed texels (and by Clear).
    uint64_t GetModifiedCount() const { return modifiedCount_; }

    // Raised after a dab changed texels, and after Clear.
    Event<> OnModified;

    // Direct texel writes (decal baking): counters follow; call PublishChanges with the rectangle after.
    bool WriteTexel(int32_t index, Color32 value);
    void PublishChanges(const PixelRect& dirty) {
        if (texture_ && !dirty.IsEmpty()) Publish(dirty);
    }

    // Counters follow every texel write.
    void AddCounter(PaintCounter* counter);
    void RemoveCounter(PaintCounter* counter);

    void Start() override;
    void OnDestroy() override;

    // The first activated paintable texture of a group on the object or below it.
    static PaintableTexture* FindOn(GameObject* go, int group);

private:
    bool CatchUpMesh();
    void Publish(const PixelRect& dirty);
    void Fill(const Texture2D* image, const Color& tint);

    std::span<Color32> PaintPixels();
    void ConvertToNormals(const PixelRect& rect);

    std::shared_ptr<Texture2D> texture_;
    std::vector<Color32> heights_;  // painted values when converting to a normal map
    TexelSurfaceMap map_;
    const Mesh* mappedMesh_ = nullptr;
    uint64_t mappedVertexVersion_ = 0, mappedIndexVersion_ = 0, mappedLayoutVersion_ = 0;
    std::vector<PaintCounter*> counters_;
    uint64_t modifiedCount_ = 0;
};

// Brush settings of a sphere painter; paints the textures of its group on whatever it is asked to.
class PaintSphere : public Component {
public:
    float radius = 0.1f;
    Color color{1.f, 1.f, 1.f, 1.f};
    float hardness = 1.f;
    float opacity = 1.f;
    PaintBlendMode blendMode = PaintBlendMode::AlphaBlend;
    Vec4 channelWeights{1.f};
    int group = 0;

    PaintBrush GetBrush() const;
    // Paints every activated paintable texture of the group on the hit collider's object (and below it).
    int64_t PaintAt(const RaycastHit& hit);
    int64_t PaintAt(GameObject* target, Vec3 worldPoint);
    int64_t PaintStroke(GameObject* target, Vec3 from, Vec3 to);
};

// Texels per channel at or above a threshold, kept as texels change.
class ChannelCounter : public Component {
public:
    Ref<PaintableTexture> paintable;  // default: the first one on this object
    float threshold = 0.5f;

    int64_t GetCount(int channel) const { return counts_.Count(channel); }
    int64_t GetCountR() const { return counts_.CountR(); }
    int64_t GetCountG() const { return counts_.CountG(); }
    int64_t GetCountB() const { return counts_.CountB(); }
    int64_t GetCountA() const { return counts_.CountA(); }
    int64_t GetTotal() const { return counts_.Total(); }
    float GetRatio(int channel) const {
        return counts_.Total() > 0
                   ? static_cast<float>(counts_.Count(channel)) / static_cast<float>(counts_.Total())
                   : 0.f;
    }
    // Counts the texture as it is now (also done when attached and after every Clear).
    void Recount();

    void OnEnable() override;
    void OnDisable() override;

private:
    PaintableTexture* Target();
    ChannelCounts counts_;
    Ref<PaintableTexture> attached_;
};

// Texels that differ from a reference, as a ratio of all texels.
class ChangeCounter : public Component {
public:
    Ref<PaintableTexture> paintable;  // default: the first one on this object
    float tolerance = 0.1f;
    Ref<Texture2D> referenceTexture;  // compared texel by texel (scaled to size) when set
    Color referenceColor{0.f, 0.f, 0.f, 0.f};
    bool useReferenceColor = false;  // else, without a texture: the texture as it was when attached

    float GetRatio() const { return counts_.Ratio(); }
    int64_t GetCount() const { return counts_.Count(); }
    int64_t GetTotal() const { return counts_.Total(); }
    void Recount();

    void OnEnable() override;
    void OnDisable() override;

private:
    PaintableTexture* Target();
    void SetUpReference(PaintableTexture* target);
    ChangeCounts counts_;
    Ref<PaintableTexture> attached_;
};

// Paints with the PaintSphere components on its object where the pointer ray from a camera meets a
// collider, while the pointer is held; consecutive hits of one press are joined into a stroke.
class HitScreenPainter : public Component {
public:
    Ref<Camera> camera;      // default: the main camera
    Vec2 screenOffset{0.f};  // pixels added to the pointer position
    bool forceDrag = false;  // keep painting while held even when the pointer does not move
    int32_t layerMask = Physics::kDefaultRaycastLayers;
    float maxDistance = 1000.f;

    // Forget the press in progress (the next frame starts a new one).
    void ClearInputs();
    // End the stroke: the next hit is not joined to the previous one.
    void ResetConnections();

    void Update() override;

private:
    bool hasLast_ = false;
    Vec3 lastPoint_{0.f};
    GameObject* lastObject_ = nullptr;
    Vec2 lastPointer_{-1.f};
    bool wasDown_ = false;
};

}  // namespace engine
