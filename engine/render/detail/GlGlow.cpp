/*
 * Adds a glow to part of a framebuffer in four draws. Apply copies the viewport into a texture,
 * extracts its bright parts into a smaller target, blurs that across into a second target and down
 * back into the first, then blends the result over the original. The targets persist between calls
 * and are remade when the size changes. Shaders and GL objects belong to Impl, so construction,
 * use and destruction all need the context current.
 */
#include "engine/render/detail/GlGlow.h"

// Has to precede the GL header, which declares the function prototypes only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/GlowFilter.h"
#include "engine/render/detail/GlProgram.h"

namespace engine::detail {

namespace {

// A triangle that covers the viewport, made from the vertex number alone.
const char* kQuadVs = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four bilinear taps average a 4x4 block, so a reduction by four loses no bright speck.
const char* kBrightFs = R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSrc;
uniform vec2 uTexel;
uniform float uThreshold;
vec3 Bright(vec3 c) {
    float peak = max(c.r, max(c.g, c.b));
    return peak > uThreshold ? c * ((peak - uThreshold) / peak) : vec3(0.0);
}
void main() {
    vec3 s = Bright(texture(uSrc, vUV + uTexel * vec2(-1.0, -1.0)).rgb);
    s += Bright(texture(uSrc, vUV + uTexel * vec2(1.0, -1.0)).rgb);
    s += Bright(texture(uSrc, vUV + uTexel * vec2(-1.0, 1.0)).rgb);
    s += Bright(texture(uSrc, vUV + uTexel * vec2(1.0, 1.0)).rgb);
    fragColor = vec4(s * 0.25, 1.0);
}
)";

// The centre is weighted once and each further weight twice, once on either side, so the weights
// describe half of a symmetric kernel.
const char* kBlurFs = R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSrc;
uniform vec2 uStep;
uniform float uWeights[16];
uniform int uRadius;
void main() {
    vec3 sum = texture(uSrc, vUV).rgb * uWeights[0];
    for (int i = 1; i <= uRadius; ++i) {
        sum += texture(uSrc, vUV + uStep * float(i)).rgb * uWeights[i];
        sum += texture(uSrc, vUV - uStep * float(i)).rgb * uWeights[i];
    }
    fragColor = vec4(sum, 1.0);
}
)";

const char* kAddFs = R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSrc;
uniform float uIntensity;
void main() {
    fragColor = vec4(texture(uSrc, vUV).rgb * uIntensity, 0.0);
}
)";

// A texture with an optional framebuffer that draws into it. There is no destructor, so the owner
// must call Free while the context is current.
struct Target {
    GLuint tex = 0, fbo = 0;
    int w = 0, h = 0;
    void Make(int width, int height, GLenum format, bool withFbo) {
        // Size alone decides reuse, so a Target must be given the same format and withFbo on each
        // call. Otherwise the old texture would be kept.
        if (tex && width == w && height == h) return;
        Free();
        w = width;
        h = height;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // The RGBA byte layout describes client data, and none is passed, so the same call serves
        // both the 8-bit and the half-float format.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps; with just level 0 present, the texture
        // would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Blur taps beyond the border repeat the edge colour instead of bringing in light from the
        // opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!withFbo) return;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    }
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (tex) glDeleteTextures(1, &tex);
        // Zeroed names and sizes make a second Free harmless and let Make build afresh.
        fbo = tex = 0;
        w = h = 0;
    }
};

}  // namespace

struct GlGlow::Impl {
    GLuint bright = 0, blur = 0, add = 0, vao = 0;
    Target source, a, b;

    GLint U(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

    // Fills a whole target from its origin with one pass. Other uniforms must be set beforehand;
    // they are stored in the program and survive the repeated glUseProgram.
    void Draw(GLuint program, GLuint fbo, int w, int h, GLuint tex) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        // The scissor box follows the viewport, since a smaller one left from earlier drawing
        // would cut the pass off when the scissor test is on.
        glScissor(0, 0, w, h);
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(U(program, "uSrc"), 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Blurs along one axis, with dx and dy being one texel of the source in texture coordinates.
    // The kernel must not be empty or exceed the 16 entries of uWeights, because the radius is
    // taken from its size.
    void BlurPass(const Target& from, const Target& to, float dx, float dy, const std::vector<float>& k) {
        glUseProgram(blur);
        glUniform2f(U(blur, "uStep"), dx, dy);
        glUniform1fv(U(blur, "uWeights"), static_cast<GLsizei>(k.size()), k.data());
        glUniform1i(U(blur, "uRadius"), static_cast<GLint>(k.size()) - 1);
        Draw(blur, to.fbo, to.w, to.h, from.tex);
    }
};

GlGlow::GlGlow() : impl_(std::make_unique<Impl>()) {
    impl_->bright = LinkProgram(kQuadVs, kBrightFs, "Glow");
    impl_->blur = LinkProgram(kQuadVs, kBlurFs, "Glow");
    impl_->add = LinkProgram(kQuadVs, kAddFs, "Glow");
    // The core profile refuses to draw without a vertex array bound, even though these shaders
    // read no attributes.
    glGenVertexArrays(1, &impl_->vao);
}

GlGlow::~GlGlow() {
    for (GLuint p : {impl_->bright, impl_->blur, impl_->add})
        if (p) glDeleteProgram(p);
    if (impl_->vao) glDeleteVertexArrays(1, &impl_->vao);
    impl_->source.Free();
    impl_->a.Free();
    impl_->b.Free();
}

bool GlGlow::IsReady() const {
    return impl_->bright && impl_->blur && impl_->add;
}

void GlGlow::Apply(unsigned fbo, const PixelRect& vp, const GlowSettings& s) {
    Impl& I = *impl_;
    if (!IsReady() || vp.IsEmpty() || s.intensity <= 0.f) return;
    const int d = std::max(s.downsample, 1);
    // Rounds up so that a partial last column or row still gets a pixel: a width of 1281 reduced
    // by 4 gives 321.
    const int sw = std::max((vp.width + d - 1) / d, 1), sh = std::max((vp.height + d - 1) / d, 1);
    I.source.Make(vp.width, vp.height, GL_RGBA8, false);
    // Half floats keep faint light that 8-bit steps would round away during the two blurs.
    I.a.Make(sw, sh, GL_RGBA16F, true);
    I.b.Make(sw, sh, GL_RGBA16F, true);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.source.tex);
    // The passes sample this copy because a framebuffer's own texture cannot be read while it is
    // being drawn to. The viewport lands at 0,0, so texture coordinates 0..1 span exactly the
    // glowing area.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, vp.x, vp.y, vp.width, vp.height);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Blending has to be off here, as the passes must overwrite whatever the targets hold. Depth
    // test, depth writes, culling and blending are all off on return, so later drawing must enable
    // what it needs.
    glDisable(GL_BLEND);
    glBindVertexArray(I.vao);
    glUseProgram(I.bright);
    // Taps a quarter of a reduced pixel from the centre: each reads a 2x2 texel average.
    glUniform2f(I.U(I.bright, "uTexel"), 0.25f * static_cast<float>(d) / static_cast<float>(vp.width),
                0.25f * static_cast<float>(d) / static_cast<float>(vp.height));
    // With a threshold of 0.8, a pixel whose strongest channel is 1.0 passes on a fifth of its
    // colour with the hue unchanged; at or below the threshold it gives black.
    glUniform1f(I.U(I.bright, "uThreshold"), s.threshold);
    I.Draw(I.bright, I.a.fbo, sw, sh, I.source.tex);

    // Fifteen weights at most: wider spreads are clipped rather than costing more per pixel.
    const std::vector<float> k = GlowFilter::Kernel(std::clamp(s.radius, 0.1f, 6.f));
    I.BlurPass(I.a, I.b, 1.f / static_cast<float>(sw), 0.f, k);
    // The second pass ends in I.a again, which is the texture the final blend reads.
    I.BlurPass(I.b, I.a, 0.f, 1.f / static_cast<float>(sh), k);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Draw is not used for this step because it starts its viewport at 0,0, while the glow must
    // land at the offset it was copied from.
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_BLEND);
    // Light is added to the colour; the picture's alpha stays.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    glUseProgram(I.add);
    glUniform1f(I.U(I.add, "uIntensity"), s.intensity);
    glBindTexture(GL_TEXTURE_2D, I.a.tex);
    glUniform1i(I.U(I.add, "uSrc"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine::detail
