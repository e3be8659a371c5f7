/*
 * Holds the process-wide pointer to the current device, which it does not own, and works out what
 * a device must send to refresh its copy of a mesh. Plan compares recorded versions with the
 * mesh's, so each device copy needs its own MeshUploadState.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace engine {

namespace {
RenderDevice* gDevice = nullptr;
}

RenderDevice* GetRenderDevice() {
    return gDevice;
}
void SetRenderDevice(RenderDevice* device) {
    gDevice = device;
}

MeshUploadPlan MeshUploadState::Plan(const Mesh& mesh) {
    MeshUploadPlan p;
    if (layoutVersion != mesh.GetLayoutVersion()) {
        p.vertices = true;
        p.reallocate = true;
        p.count = mesh.GetVertexCount();
        p.attributes = kAttrAll;
        p.indices = true;
    } else if (vertexVersion != mesh.GetVertexVersion()) {
        const MeshChange c = mesh.GetVertexChangesSince(vertexVersion);
        p.vertices = c.any;
        p.reallocate = c.full;
        p.first = c.first;
        p.count = c.count;
        p.ranges = std::move(c.ranges);
        p.attributes = c.attributes;
    }
    if (indexVersion != mesh.GetIndexVersion()) p.indices = true;
    // Recorded before the caller has sent anything, so a dropped plan is not offered again.
    vertexVersion = mesh.GetVertexVersion();
    layoutVersion = mesh.GetLayoutVersion();
    indexVersion = mesh.GetIndexVersion();
    return p;
}

}  // namespace engine
