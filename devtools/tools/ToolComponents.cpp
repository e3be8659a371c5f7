// Registers the developer tools that carry no behaviour of their own, so scenes can place them.

#include "devtools/tools/MC_CreateMatCap.h"
#include "devtools/tools/MeshGenerationExample.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

ENGINE_TYPE(MeshGenerationExample, "MeshGenerationExample", engine::Component) {}

ENGINE_TYPE(MC_CreateMatCap, "MC_CreateMatCap", engine::Component) {
    t.Field("screenshotCamera", &MC_CreateMatCap::screenshotCamera);
    t.Field("previewMaterial", &MC_CreateMatCap::previewMaterial);
    t.Field("revealOnSave", &MC_CreateMatCap::revealOnSave);
}
