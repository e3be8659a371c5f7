// The developers' helpers: the OBJ export of a piece and the customer-name list.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "devtools/CustomersListHelper.h"
#include "devtools/Test_Mesh.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace {

// Keeps the lines in their order of appearance. rfind from position 0 can match at the very start
// of a line and nowhere later, so the trailing space in a prefix matters: "v " leaves out the "vt
// " lines.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

class DevTools : public ::testing::Test {
protected:
    engine::World world_;
};

TEST_F(DevTools, ACubeExportsScaledVerticesTexturedUvsAndReversedFaces) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vec3> v;
    std::vector<engine::Vec2> uv;
    // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. So i = 3 gives (1, 1, -1)
    // with uv (1, 1). The uv ignores bit 2, so corners 3 and 7 share theirs.
    for (int i = 0; i < 8; ++i) {
        v.emplace_back(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
        uv.emplace_back(i & 1 ? 1.f : 0.f, i & 2 ? 1.f : 0.f);
    }
    mesh->SetVertices(v);
    mesh->SetUV0(uv);
    // Two triangles a face.
    const std::vector<int> tris = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh->SetTriangles(tris);
    engine::GameObject* go = engine::GameObject::Create("Cube");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    auto material = std::make_shared<engine::Material>();
    material->SetTextureOffset("_MainTex", {0.5f, 0.25f});
    material->SetTextureScale("_MainTex", {2.f, 3.f});
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);

    const std::string obj = Test_Mesh::MeshToString(filter, {2.f, 1.f, 0.5f});
    EXPECT_EQ(obj.rfind("mtllib design.mtl\ng Cube\n", 0), 0u);
    const auto vs = LinesStartingWith(obj, "v ");
    ASSERT_EQ(vs.size(), 8u);
    // Corner 7 is (1, 1, 1), and the scale (2, 1, 0.5) multiplies it axis by axis. Whole numbers
    // are written without decimals, since the comparison is by text.
    EXPECT_EQ(vs[7], "v 2 1 0.5");
    EXPECT_EQ(vs[0], "v -2 -1 -0.5");
    const auto vts = LinesStartingWith(obj, "vt ");
    ASSERT_EQ(vts.size(), 8u);
    // A uv is multiplied by the texture scale, then moved by the offset: (0, 0) leaves the bare
    // offset, and (1, 1) gives 1 * 2 + 0.5 = 2.5 and 1 * 3 + 0.25 = 3.25.
    EXPECT_EQ(vts[0], "vt 0.5 0.25");
    EXPECT_EQ(vts[3], "vt 2.5 3.25");
    EXPECT_EQ(LinesStartingWith(obj, "usemtl "), std::vector<std::string>{"usemtl Material_design"});
    const auto fs = LinesStartingWith(obj, "f ");
    ASSERT_EQ(fs.size(), 12u);
    EXPECT_EQ(fs[0], "f 1/1 2/2 3/3") << "(0, 2, 1) one-based with its last two swapped";
    EXPECT_EQ(Test_Mesh::MeshToString(nullptr, {1.f, 1.f, 1.f}), "");
}

TEST_F(DevTools, TheLogoKeepsItsRawUvs) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh->SetUV0({{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}});
    mesh->SetSubMeshCount(2);
    // Vertices 1 and 2 belong to both submeshes, vertex 0 to the first alone and vertex 3 to the
    // second alone.
    mesh->SetTriangles(std::vector<int>{0, 1, 2}, 0);
    mesh->SetTriangles(std::vector<int>{1, 3, 2}, 1);
    engine::GameObject* go = engine::GameObject::Create("Piece");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    auto material = std::make_shared<engine::Material>();
    material->SetTextureScale("_MainTex", {10.f, 10.f});
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    const std::string obj = Test_Mesh::MeshToString(filter, {1.f, 1.f, 1.f});
    // The scale of 10 reaches vertex 0 alone, 0.1 * 10 = 1. A vertex the second submesh uses keeps
    // its raw uv even when the first submesh shares it.
    EXPECT_EQ(LinesStartingWith(obj, "vt "),
              (std::vector<std::string>{"vt 1 1", "vt 0.2 0.2", "vt 0.3 0.3", "vt 0.4 0.4"}));
    EXPECT_EQ(LinesStartingWith(obj, "usemtl "),
              (std::vector<std::string>{"usemtl Material_design", "usemtl Material_logo"}));
}

TEST_F(DevTools, CustomerNamesComeTrimmedAndLowerCasedSkippingUnsetAnimators) {
    auto* helper = engine::GameObject::Create("Helper")->AddComponent<CustomersListHelper>();
    // A name put in beforehand shows that an empty animator list leaves the earlier result alone
    // instead of clearing it.
    helper->converted = {"kept"};
    helper->Convert();
    EXPECT_EQ(helper->converted, std::vector<std::string>{"kept"}) << "no animators: nothing to convert";

    auto* bride = engine::GameObject::Create("  Customer_Bride ")->AddComponent<engine::Animator>();
    auto* chef = engine::GameObject::Create("CHEF")->AddComponent<engine::Animator>();
    // The gap in the middle must neither stop the conversion nor leave an empty name behind. The
    // old "kept" entry goes too, so a conversion replaces the list rather than adding to it.
    helper->animators = {bride, nullptr, chef};
    helper->Convert();
    EXPECT_EQ(helper->converted, (std::vector<std::string>{"customer_bride", "chef"}));
}

}  // namespace
