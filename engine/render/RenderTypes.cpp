// Reflection registrations of the render folder's assets and components (scene documents, templates,
// Instantiate and the debug panel go through these).

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

// The numbers follow the declaration order of LightType, so inserting or reordering members there
// must be matched here.
ENGINE_ENUM(engine::LightType, "LightType", {"Directional", 0}, {"Point", 1}, {"Spot", 2});
ENGINE_ENUM(engine::CameraClearFlags, "CameraClearFlags", {"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2},
            {"Nothing", 3});
// These must keep to the enum's order too: ShadowsOnly, 3, is the mode RenderCamera leaves out of
// the picture.
ENGINE_ENUM(engine::ShadowCastingMode, "ShadowCastingMode", {"Off", 0}, {"On", 1}, {"TwoSided", 2},
            {"ShadowsOnly", 3});
ENGINE_ENUM(engine::LineAlignment, "LineAlignment", {"View", 0}, {"TransformZ", 1});
ENGINE_ENUM(engine::LineTextureMode, "LineTextureMode", {"Stretch", 0}, {"Tile", 1});

// An empty body registers the type and its base without any fields.
ENGINE_TYPE(engine::Mesh, "Mesh", engine::Object) {}
ENGINE_TYPE(engine::Material, "Material", engine::Object) {}
ENGINE_TYPE(engine::Texture, "Texture", engine::Object) {}
ENGINE_TYPE(engine::Texture2D, "Texture2D", engine::Texture) {}
ENGINE_TYPE(engine::RenderTexture, "RenderTexture", engine::Texture) {}
ENGINE_TYPE(engine::Sprite, "Sprite", engine::Object) {}

ENGINE_TYPE(engine::Renderer, "Renderer", engine::Component) {
    using R = engine::Renderer;
    // Only the material references are registered, not the owner list or the instance flags. A
    // write through reflection therefore leaves those two behind until Renderer::Sync next runs.
    // The force-hidden flag is not registered either.
    t.Field("sharedMaterials", &R::materials_)
        .Field("shadowCastingMode", &R::shadowMode_)
        .Field("receiveShadows", &R::receiveShadows_)
        .Field("sortingLayerName", &R::sortingLayer_)
        .Field("sortingOrder", &R::sortingOrder_);
}

ENGINE_TYPE(engine::MeshFilter, "MeshFilter", engine::Component) {
    // Registers the reference without its owner, so a mesh written here counts as borrowed:
    // GetSharedMeshPtr gives null unless the old owner happens to hold that same mesh.
    t.Field("sharedMesh", &engine::MeshFilter::mesh_);
}

ENGINE_TYPE(engine::MeshRenderer, "MeshRenderer", engine::Renderer) {}

ENGINE_TYPE(engine::SkinnedMeshRenderer, "SkinnedMeshRenderer", engine::Renderer) {
    using S = engine::SkinnedMeshRenderer;
    // updateWhenOffscreen makes RenderCamera draw the mesh even when its bounds miss the frustum.
    t.Field("sharedMesh", &S::mesh_)
        .Field("bones", &S::bones_)
        .Field("rootBone", &S::rootBone_)
        .Field("blendShapeWeights", &S::weights_)
        .Field("updateWhenOffscreen", &S::updateWhenOffscreen_);
}

ENGINE_TYPE(engine::SpriteRenderer, "SpriteRenderer", engine::Renderer) {
    using S = engine::SpriteRenderer;
    // Sorting layer and order are registered on the Renderer base, not here.
    t.Field("sprite", &S::sprite_)
        .Field("color", &S::color_)
        .Field("flipX", &S::flipX_)
        .Field("flipY", &S::flipY_);
}

ENGINE_TYPE(engine::LineRenderer, "LineRenderer", engine::Renderer) {
    using L = engine::LineRenderer;
    // useWorldSpace changes what positions mean: when set, RenderCamera draws the line with an
    // identity matrix, otherwise with the object's own.
    t.Field("positions", &L::positions_)
        .Field("loop", &L::loop_)
        .Field("useWorldSpace", &L::worldSpace_)
        .Field("widthMultiplier", &L::widthMultiplier_)
        .Field("startColor", &L::startColor_)
        .Field("endColor", &L::endColor_)
        .Field("alignment", &L::alignment_)
        .Field("textureMode", &L::textureMode_);
}

ENGINE_TYPE(engine::Camera, "Camera", engine::Component) {
    using C = engine::Camera;
    // Range belongs to the field just before it, fieldOfView. Its limits stay clear of 0 and 180
    // degrees, where the tangent of half the angle is zero or unbounded. Cameras with lower depth
    // draw first, and cullingMask holds one bit per object layer.
    t.Field("orthographic", &C::orthographic_)
        .Field("fieldOfView", &C::fov_)
        .Range(1.f, 179.f)
        .Field("orthographicSize", &C::orthoSize_)
        .Field("nearClipPlane", &C::near_)
        .Field("farClipPlane", &C::far_)
        .Field("depth", &C::depth_)
        .Field("clearFlags", &C::clearFlags_)
        .Field("backgroundColor", &C::background_)
        .Field("cullingMask", &C::cullingMask_);
}

ENGINE_TYPE(engine::Light, "Light", engine::Component) {
    using L = engine::Light;
    // A light with an intensity of zero or less is skipped by RenderCamera and does not use up one
    // of the four light places.
    t.Field("type", &L::type_)
        .Field("color", &L::color_)
        .Field("intensity", &L::intensity_)
        .Field("range", &L::range_)
        .Field("spotAngle", &L::spotAngle_)
        .Field("cullingMask", &L::cullingMask_);
}
