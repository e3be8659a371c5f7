#include <cstdlib>

#include "engine/io/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto mesh = engine::Nrbf::ReadMesh({data, size}, &error);
    if (mesh) {
        // Whatever reads must be usable and write back to something that reads the same.
        for (int32_t t : mesh->triangles) {
            if (t < 0 || static_cast<size_t>(t) >= mesh->vertices.size()) std::abort();
        }
        auto again = engine::Nrbf::ReadMesh(engine::Nrbf::WriteMesh(*mesh));
        if (!again || again->vertices.size() != mesh->vertices.size()) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
