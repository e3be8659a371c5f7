/*
 * Checks that a material answers a property read from values set on it, then from its shader's
 * declared defaults, and from zero when neither has the name. Copies must carry over the settings
 * yet change independently, with textures shared by pointer. The last case registers a shader
 * first and then reads its default and queue back through a material built with that name.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

using namespace engine;

TEST(Material, PropertiesFallBackToShaderDefaults) {
    Material m("Standard");
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 1, 1, 1));
    EXPECT_FALSE(m.HasProperty("_NoSuchThing"));
    // An unknown name is no error: it reads as zero, so HasProperty is what tells it from a
    // property holding 0.
    EXPECT_EQ(m.GetFloat("_NoSuchThing"), 0.f);
    m.SetFloat("_Custom", 3.f);
    EXPECT_TRUE(m.HasProperty("_Custom"));
    m.SetInt("_Steps", 4);
    EXPECT_EQ(m.GetInt("_Steps"), 4);
    EXPECT_FLOAT_EQ(m.GetFloat("_Steps"), 4.f);
    m.SetVector("_Dir", Vec4(1, 2, 3, 4));
    // The same stored value reads as a colour or a vector, and components above 1 are not clamped.
    EXPECT_EQ(m.GetColor("_Dir"), Color(1, 2, 3, 4));
    EXPECT_EQ(m.GetVector("_Dir"), Vec4(1, 2, 3, 4));
}

TEST(Material, CopiesAreIndependent) {
    Material a("Sculpt/Paint");
    a.SetName("clay.mat");
    auto tex = std::make_shared<Texture2D>(2, 2);
    a.SetTexture("_Paint", tex);
    a.SetColor("_Color", Color(1, 0, 0, 1));
    a.EnableKeyword("GLOW");
    a.SetRenderQueue(2009);
    Material b(a);
    EXPECT_EQ(b.GetName(), "clay.mat");
    EXPECT_NE(b.GetInstanceID(), a.GetInstanceID());
    EXPECT_EQ(b.GetTexture("_Paint"), tex.get());  // textures are shared, not copied
    EXPECT_TRUE(b.IsKeywordEnabled("GLOW"));
    EXPECT_EQ(b.GetRenderQueue(), 2009);
    b.SetColor("_Color", Color(0, 1, 0, 1));
    b.DisableKeyword("GLOW");
    b.SetTexture("_Paint", nullptr);
    b.SetShaderName("Unlit/Texture");
    EXPECT_EQ(a.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_TRUE(a.IsKeywordEnabled("GLOW"));
    EXPECT_EQ(a.GetTexture("_Paint"), tex.get());
    EXPECT_EQ(a.GetShaderName(), "Sculpt/Paint");
    // A borrowed texture reads null once it is gone.
    {
        Texture2D owned(1, 1);
        b.SetTexture("_Mask", &owned);
        EXPECT_EQ(b.GetTexture("_Mask"), &owned);
    }
    EXPECT_EQ(b.GetTexture("_Mask"), nullptr);
    EXPECT_EQ(b.GetTexture("_Paint"), nullptr);
}

TEST(Material, RenderQueueAndTextureTransforms) {
    Material m("Unlit/Cutout");
    EXPECT_EQ(m.GetRenderQueue(), RenderQueue::AlphaTest);
    Material unknown("Nowhere/Shader");
    // A shader name that nobody registered still gives a usable material, queued as Geometry.
    EXPECT_EQ(unknown.GetRenderQueue(), RenderQueue::Geometry);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1));
    m.SetTextureOffset("_MainTex", Vec2(0.25f, 0.5f));
    // Setting the offset alone must leave the scale at 1; a zeroed scale would collapse the
    // texture to one point.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
}

TEST(Material, RegisteredShadersDeclareProperties) {
    ShaderLibrary::Register(
        {"Test/Custom", 2100, {{"_Amount", ShaderPropertyType::Float, Vec4(7, 0, 0, 0)}}});
    Material m("Test/Custom");
    // The declared default lies in the x component of the vector, so (7, 0, 0, 0) reads as the
    // float 7.
    EXPECT_TRUE(m.HasProperty("_Amount"));
    EXPECT_EQ(m.GetFloat("_Amount"), 7.f);
    EXPECT_EQ(m.GetRenderQueue(), 2100);
}
