/*
 * Draws meshes with one OpenGL 3.3 core program and keeps GPU copies of meshes, textures and
 * render targets in step with their CPU side. A pass runs BeginPass, then Clear and Draw, then
 * EndPass; SetFrame stores the camera, ambient and lights that later draws read. Draw asks MeshFor
 * and TextureFor for GL objects, which they create or update on demand, and FboFor does the same
 * for render targets. Meshes and textures are cached by instance id, and a sweep run from EndPass
 * frees entries whose object has gone. Render targets carry their own GPU data, tagged with the
 * number of the device that made it. GL calls here, including those in the destructors, need the
 * device's context to be current.
 */
#include "engine/render/GlDevice.h"

// Must come before glcorearb.h: without it that header declares just the function pointer types,
// and the direct gl calls below would not compile.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/detail/GlGlow.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/RenderLog.h"

namespace engine {

namespace {

// The outline offset is added in object space, before uModel, so a scaled model gets an equally
// scaled outline; the main pass sends a width of 0. Normals go through uNormalMat, while tangents
// go through the model matrix because they lie along the surface. The attribute locations 0 to 5
// must match the slot numbers used in MeshFor.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUV0;
layout(location = 5) in vec2 aUV1;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMat;
uniform float uOutlineWidth;
uniform vec4 uMainST;
uniform int uPaintUV1;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vViewNormal;
out vec4 vColor;
out vec2 vUV;
out vec2 vUV1;
out vec4 vTangent;
void main() {
    vec3 p = aPos + aNormal * uOutlineWidth;
    vec4 wp = uModel * vec4(p, 1.0);
    vWorldPos = wp.xyz;
    vNormal = normalize(uNormalMat * aNormal);
    vViewNormal = mat3(uView) * vNormal;
    vTangent = vec4(normalize(mat3(uModel) * aTangent.xyz), aTangent.w);
    vColor = aColor;
    vUV = aUV0 * uMainST.xy + uMainST.zw;
    vUV1 = uPaintUV1 == 1 ? aUV1 : aUV0;  // paint, mask and normal map coordinates
    gl_Position = uProj * uView * wp;
}
)";

// Colour is built in order: base, vertex colour, multiply texture, paint, mask tint, lighting,
// matcap, glow. Fade scales alpha before the cut-off test, so alpha 0.8 at fade 0.6 gives 0.48 and
// is discarded at cut-off 0.5. Point and spot lights fall off as (1 - distance / range) squared,
// which is 0.25 at half range. Gloss 0.5 gives a shininess of 2^6 = 64. Matcap is doubled, so
// mid-grey 0.5 leaves the colour unchanged.
const char* kFragmentShader = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vViewNormal;
in vec4 vColor;
in vec2 vUV;
in vec2 vUV1;
in vec4 vTangent;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uMatCap;
uniform sampler2D uPaint;
uniform sampler2D uMask;
uniform sampler2D uBump;
uniform int uHasBump;
uniform sampler2D uMultTex;
uniform int uHasMultTex;
uniform int uHasMainTex;
uniform int uHasMatCap;
uniform int uHasPaint;
uniform int uHasMask;
uniform float uMatCapFactor;
uniform vec4 uShowMask;
uniform int uLit;
uniform int uUseVertexColor;
uniform float uGloss;
uniform vec3 uSpecColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uLightCount;
uniform vec4 uLightPos[4];
uniform vec4 uLightDir[4];
uniform vec4 uLightColor[4];
uniform float uGlow;
uniform vec3 uGlowColor;
uniform float uFade;
uniform float uCutoff;
uniform int uAlphaTest;
uniform int uOutlinePass;
uniform vec4 uOutlineColor;
void main() {
    if (uOutlinePass == 1) { fragColor = uOutlineColor; return; }
    vec4 base = uColor;
    if (uHasMainTex == 1) base *= texture(uMainTex, vUV);
    if (uUseVertexColor == 1) base *= vColor;
    if (uHasMultTex == 1) base *= texture(uMultTex, vUV);
    if (uHasPaint == 1) {
        vec4 paint = texture(uPaint, vUV1);
        base.rgb = mix(base.rgb, paint.rgb, paint.a);
    }
    if (uHasMask == 1 && uShowMask.a > 0.0) {
        // The mask's alpha marks the part to paint; the rest is tinted while the mask is shown.
        float outside = 1.0 - texture(uMask, vUV1).a;
        base.rgb = mix(base.rgb, base.rgb * uShowMask.rgb, outside * uShowMask.a);
    }
    float alpha = base.a * uFade;
    if (uAlphaTest == 1 && alpha < uCutoff) discard;
    vec3 col = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (uHasBump == 1) {
            // Tangent-space normal map; bitangent = cross(normal, tangent) * handedness.
            vec3 tn = texture(uBump, vUV1).xyz * 2.0 - 1.0;
            vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
            vec3 b = cross(n, t) * vTangent.w;
            n = normalize(t * tn.x + b * tn.y + n * tn.z);
        }
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCamPos - vWorldPos);
        vec3 diffuse = uAmbient;
        vec3 spec = vec3(0.0);
        float shininess = exp2(10.0 * uGloss + 1.0);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l;
            float atten = 1.0;
            if (uLightPos[i].w < 0.5) {
                l = -normalize(uLightDir[i].xyz);
            } else {
                vec3 d = uLightPos[i].xyz - vWorldPos;
                float dist = length(d);
                l = d / max(dist, 1e-5);
                float r = max(uLightDir[i].w, 1e-3);
                atten = clamp(1.0 - dist / r, 0.0, 1.0);
                atten *= atten;
                if (uLightPos[i].w > 1.5) {
                    float c = dot(-l, normalize(uLightDir[i].xyz));
                    atten *= smoothstep(uLightColor[i].w, mix(uLightColor[i].w, 1.0, 0.2), c);
                }
            }
            float ndl = max(dot(n, l), 0.0);
            diffuse += uLightColor[i].rgb * ndl * atten;
            vec3 h = normalize(l + v);
            spec += uLightColor[i].rgb * uSpecColor * pow(max(dot(n, h), 0.0), shininess) * atten * uGloss *
                    step(0.0, ndl);
        }
        col = col * diffuse + spec;
    }
    if (uHasMatCap == 1) {
        vec2 muv = normalize(vViewNormal).xy * 0.5 + 0.5;
        vec3 mc = texture(uMatCap, muv).rgb;
        col = mix(col, col * mc * 2.0, uMatCapFactor);
    }
    col += uGlowColor * uGlow;
    fragColor = vec4(col, alpha);
}
)";

// Devices alive now, by their number. A render target outlives the device that made its GPU side when
// the display is replaced; that device's names then mean nothing (or something else) in the new one.
std::unordered_set<uint64_t>& LiveDevices() {
    static std::unordered_set<uint64_t> live;
    return live;
}
// Starts at 1 so that the 0 in a default RtData matches no device. Numbers are not reused, unlike
// GL names, which makes them fit to tell an old device from a new one.
uint64_t nextDeviceNumber = 1;

// GPU side of a render target, owned by the RenderTexture through its device data slot. FboFor
// compares the device number and size stored here with the current ones and builds a new RtData
// when either differs.
struct RtData : RenderTexture::DeviceData {
    uint64_t device = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    ~RtData() override {
        // The names of a closed device were freed with its context; deleting them here would free the
        // live device's objects that now carry the same numbers.
        if (!LiveDevices().count(device)) return;
        // Deletes from whichever context is current, so a target made by a device that is still
        // alive must be released while that device's context is current.
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

// Buffers and vertex array of one mesh. There is no destructor, so Free must be called before an
// entry is dropped, or its GL objects stay allocated until the context goes.
struct GpuMesh {
    // Shared with the mesh so that it can still be read after the mesh is gone; Sweep takes a null
    // object pointer in it as the sign to free this entry.
    std::shared_ptr<ObjectControl> control;
    GLuint vao = 0;
    GLuint vbo[6] = {};
    GLuint ebo = 0;
    MeshUploadState state;
    // Which attributes had data at the last reallocation. MeshFor gives the others constant values
    // on each call.
    bool hasAttr[6] = {};
    bool wideIndices = false;
    void Free() {
        if (vao) glDeleteVertexArrays(1, &vao);
        // Needs no check for zero, since glDeleteBuffers ignores names that are 0.
        glDeleteBuffers(6, vbo);
        if (ebo) glDeleteBuffers(1, &ebo);
        vao = ebo = 0;
        std::fill(std::begin(vbo), std::end(vbo), 0u);
    }
};

struct GpuTexture {
    std::shared_ptr<ObjectControl> control;
    GLuint id = 0;
    // Version of the texture's pixels that was last uploaded; TextureFor compares it with the
    // texture's own to find what changed since.
    uint64_t version = 0;
    int width = 0, height = 0;
};

}  // namespace

// State behind GlDevice: the scene program, the caches and the current pass. The caches are
// node-based maps, so a reference to an entry stays valid while others are inserted; it ends when
// Sweep erases that entry.
struct GlDevice::Impl {
    uint64_t number = nextDeviceNumber++;
    GLuint program = 0;
    // Keyed by the address of the literal name: every caller passes a string literal.
    std::unordered_map<const char*, GLint> uniforms;
    // True when the back buffer is an off-screen framebuffer made by MakeBackBuffer; false when
    // drawing goes to framebuffer 0 of the context.
    bool own = false;
    int width = 0, height = 0;
    GLuint backFbo = 0, backColor = 0, backDepth = 0;
    std::string rendererString;
    std::unordered_map<int64_t, GpuMesh> meshes;
    std::unordered_map<int64_t, GpuTexture> textures;
    GLuint whiteTex = 0;
    FrameParams frame;
    RenderTexture* target = nullptr;
    PixelRect viewport;
    // Counts ended passes, not displayed frames: a frame with three passes adds three.
    int frameCounter = 0;
    std::unique_ptr<detail::GlGlow> glow;

    // Looks a uniform up once and remembers the answer. A name the linker dropped is remembered as
    // -1, which the glUniform calls silently ignore, so callers need no check.
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        GLint loc = glGetUniformLocation(program, name);
        uniforms.emplace(name, loc);
        return loc;
    }

    // Builds the off-screen back buffer at the current width and height, releasing the previous
    // one first. The old picture is lost, and the new framebuffer is left bound. Does nothing when
    // the back buffer belongs to the context.
    void MakeBackBuffer() {
        if (!own) return;
        if (backFbo) {
            glDeleteFramebuffers(1, &backFbo);
            glDeleteRenderbuffers(1, &backColor);
            glDeleteRenderbuffers(1, &backDepth);
        }
        glGenFramebuffers(1, &backFbo);
        glGenRenderbuffers(1, &backColor);
        glGenRenderbuffers(1, &backDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, backColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, backDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, backFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, backDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            RENDER_ERROR("Off-screen back buffer {}x{} is incomplete", width, height);
    }

    // Returns the framebuffer to draw into or read from; null means the back buffer. A target's GL
    // objects are made on first use and made again when its size changed or another device made
    // them. Making them leaves the new framebuffer and texture bound, so callers bind what they
    // need afterwards.
    GLuint FboFor(RenderTexture* rt) {
        if (!rt) return own ? backFbo : 0;
        auto& slot = rt->GetDeviceData();
        auto* data = dynamic_cast<RtData*>(slot.get());
        if (!data || data->device != number || data->width != rt->GetWidth() ||
            data->height != rt->GetHeight()) {
            auto fresh = std::make_unique<RtData>();
            fresh->device = number;
            fresh->width = rt->GetWidth();
            fresh->height = rt->GetHeight();
            glGenFramebuffers(1, &fresh->fbo);
            glGenTextures(1, &fresh->color);
            glBindTexture(GL_TEXTURE_2D, fresh->color);
            // A target drawn before (on the null device, or read back from a closed one) starts with that
            // picture rather than with whatever the driver's memory held.
            const auto& cpu = rt->CpuPixels();
            // The CPU pixels are used only if there is exactly one per texel; with an empty or
            // differently sized array the texture is allocated with undefined contents.
            const bool keep =
                cpu.size() == static_cast<size_t>(fresh->width) * static_cast<size_t>(fresh->height);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fresh->width, fresh->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, keep ? cpu.data() : nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, fresh->fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fresh->color, 0);
            // A target without depth gets no depth attachment, and GL then lets every fragment
            // pass the depth test, so draw order alone decides what is on top.
            if (rt->GetDepth() > 0) {
                glGenRenderbuffers(1, &fresh->depth);
                glBindRenderbuffer(GL_RENDERBUFFER, fresh->depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, fresh->width, fresh->height);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          fresh->depth);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                RENDER_ERROR("Render texture '{}' framebuffer is incomplete", rt->GetName());
            // Taken before the move, since fresh is null afterwards. Assigning the slot destroys
            // the previous RtData, which frees its GL objects if its device is still alive.
            data = fresh.get();
            slot = std::move(fresh);
            rt->Create();
        }
        return data->fbo;
    }

    // Returns the GL name for a texture, uploading pixels first if needed. Uploading binds to the
    // active texture unit, so the caller selects the unit before calling. Null and unknown texture
    // kinds give the white texel.
    GLuint TextureFor(Texture* tex, DeviceStats& stats) {
        if (auto* rt = dynamic_cast<RenderTexture*>(tex)) {
            FboFor(rt);
            // The static cast holds because FboFor has just replaced any data that was not an
            // RtData of this device.
            return static_cast<RtData*>(rt->GetDeviceData().get())->color;
        }
        auto* t2 = dynamic_cast<Texture2D*>(tex);
        if (!t2) return whiteTex;
        auto& g = textures[t2->GetInstanceID()];
        // A changed size needs new storage, so it takes the full upload path even though the GL
        // name is kept.
        const bool fresh = g.id == 0 || g.width != t2->GetWidth() || g.height != t2->GetHeight();
        if (g.id == 0) {
            g.control = t2->GetControl();
            glGenTextures(1, &g.id);
        }
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Filter and wrap modes are sent on each call, so a changed mode takes effect at the next
        // draw without a pixel upload. Neither filter uses mipmaps, because only level 0 is ever
        // filled.
        const GLint filter = t2->GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = t2->GetWrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                           : t2->GetWrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                          : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (fresh) {
            g.width = t2->GetWidth();
            g.height = t2->GetHeight();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t2->GetRawPixels().data());
            g.version = t2->GetVersion();
            ++stats.textureUploads;
            stats.textureBytesUploaded += static_cast<size_t>(g.width) * g.height * 4;
        } else if (g.version != t2->GetVersion()) {
            const PixelRect r = t2->GetAppliedRectSince(g.version);
            if (!r.IsEmpty()) {
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                // The changed rectangle is read straight out of the full image, so GL must step by
                // the whole texture width between rows. For a rectangle at x 3, y 2 in a 16 wide
                // texture, the source starts at pixel 2 * 16 + 3 = 35.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, t2->GetWidth());
                const Color32* src =
                    t2->GetRawPixels().data() + static_cast<size_t>(r.y) * t2->GetWidth() + r.x;
                glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                                src);
                // Pixel store settings belong to the context, so a row length left here would skew
                // later uploads that expect tightly packed rows.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                ++stats.textureUploads;
                stats.textureBytesUploaded += static_cast<size_t>(r.width) * r.height * 4;
            }
            // Moves on even when the rectangle was empty, so the same versions are not compared
            // again at the next draw.
            g.version = t2->GetVersion();
        }
        return g.id;
    }

    // Uploads one attribute array: all of it with new storage when realloc is set, otherwise just
    // the changed ranges into the existing storage. Ranges count vertices, so for 12-byte
    // positions a range starting at 10 is written at byte 120. Ranges that are empty or run past
    // the array are skipped.
    template <class T>
    void Send(GpuMesh& g, int slot, const std::vector<T>& data, bool realloc,
              const std::vector<VertexRange>& ranges, DeviceStats& stats) {
        if (data.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo[slot]);
        if (realloc) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                         GL_DYNAMIC_DRAW);
            stats.meshBytesUploaded += data.size() * sizeof(T);
        } else {
            for (const VertexRange& r : ranges) {
                if (r.count <= 0 || static_cast<size_t>(r.End()) > data.size()) continue;
                glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(r.first * sizeof(T)),
                                static_cast<GLsizeiptr>(r.count * sizeof(T)), data.data() + r.first);
                stats.meshBytesUploaded += static_cast<size_t>(r.count) * sizeof(T);
            }
        }
    }

    // Brings a mesh's buffers up to date and leaves its vertex array bound for the draw. The
    // upload plan decides whether storage is replaced, which attributes and vertex ranges are
    // sent, and whether indices follow. The returned pointer holds until the entry is erased by
    // Sweep.
    GpuMesh* MeshFor(const Mesh& m, DeviceStats& stats) {
        auto& g = meshes[m.GetInstanceID()];
        if (!g.vao) {
            g.control = m.GetControl();
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(6, g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        glBindVertexArray(g.vao);
        const MeshUploadPlan p = g.state.Plan(m);
        if (p.vertices) {
            const bool re = p.reallocate;
            const int n = m.GetVertexCount();
            // Only chooses which counter goes up; what is sent depends on the reallocate flag and
            // the ranges.
            const bool whole = re || (p.first == 0 && p.count == n);
            (whole ? stats.fullMeshUploads : stats.partialMeshUploads)++;
            auto want = [&](uint32_t bit) { return re || (p.attributes & bit); };
            if (want(kAttrPosition)) Send(g, 0, m.GetVertices(), re, p.ranges, stats);
            if (want(kAttrNormal)) Send(g, 1, m.GetNormals(), re, p.ranges, stats);
            if (want(kAttrTangent)) Send(g, 2, m.GetTangents(), re, p.ranges, stats);
            if (want(kAttrColor)) {
                // Float and byte colours share slot 3, and float colours win when both exist. The
                // pointer setup below makes the same choice, so the two must be changed together.
                if (!m.GetColorsRaw().empty()) {
                    Send(g, 3, m.GetColorsRaw(), re, p.ranges, stats);
                } else {
                    Send(g, 3, m.GetColors32Raw(), re, p.ranges, stats);
                }
            }
            if (want(kAttrUV0)) Send(g, 4, m.GetUV0(), re, p.ranges, stats);
            if (want(kAttrUV1)) Send(g, 5, m.GetUV1(), re, p.ranges, stats);
            // The layout is recorded in the vertex array, so it is set up on reallocation and
            // reused by later draws. An attribute that is now missing must be disabled, because an
            // earlier layout may have enabled it.
            if (re) {
                g.hasAttr[0] = !m.GetVertices().empty();
                g.hasAttr[1] = !m.GetNormals().empty();
                g.hasAttr[2] = !m.GetTangents().empty();
                g.hasAttr[3] = m.HasColors();
                g.hasAttr[4] = !m.GetUV0().empty();
                g.hasAttr[5] = !m.GetUV1().empty();
                const GLint sizes[6] = {3, 3, 4, 4, 2, 2};
                for (GLuint a = 0; a < 6; ++a) {
                    if (!g.hasAttr[a]) {
                        glDisableVertexAttribArray(a);
                        continue;
                    }
                    // glVertexAttribPointer captures the buffer bound at this moment, so each
                    // slot's buffer has to be bound before its pointer is set.
                    glBindBuffer(GL_ARRAY_BUFFER, g.vbo[a]);
                    glEnableVertexAttribArray(a);
                    if (a == 3 && m.GetColorsRaw().empty()) {
                        // Normalised bytes: 255 reaches the shader as 1.0, the same scale as float
                        // colours.
                        glVertexAttribPointer(a, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
                    } else {
                        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, 0, nullptr);
                    }
                }
            }
        }
        if (p.indices) {
            // This binding is stored in the bound vertex array, which is why it comes after
            // glBindVertexArray and why later draws find the indices without binding them.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            const auto& idx = m.GetIndices();
            g.wideIndices = m.GetIndexFormat() == IndexFormat::UInt32;
            if (g.wideIndices) {
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                             GL_DYNAMIC_DRAW);
            } else {
                // Keeps the low 16 bits of each index, so the mesh must report the 32-bit format
                // once an index exceeds 65535; 70000 would turn into 4464 here.
                std::vector<uint16_t> narrow(idx.begin(), idx.end());
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * 2),
                             narrow.data(), GL_DYNAMIC_DRAW);
            }
        }
        // Attributes the mesh lacks read as constants.
        if (!g.hasAttr[1]) glVertexAttrib3f(1, 0, 0, -1);
        // These constants are context state, not part of the vertex array, so they are set again
        // for each mesh. The defaults are a tangent along +x, white as the colour and zero for the
        // coordinates.
        if (!g.hasAttr[2]) glVertexAttrib4f(2, 1, 0, 0, 1);
        if (!g.hasAttr[3]) glVertexAttrib4f(3, 1, 1, 1, 1);
        if (!g.hasAttr[4]) glVertexAttrib2f(4, 0, 0);
        if (!g.hasAttr[5]) glVertexAttrib2f(5, 0, 0);
        return &g;
    }

    // Frees the GL objects of meshes and textures whose control no longer points to an object.
    // Meshes and textures may be destroyed at any time without touching GL; their GPU memory is
    // given back here, some passes later.
    void Sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (!it->second.control || !it->second.control->object) {
                it->second.Free();
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (!it->second.control || !it->second.control->object) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// The context must already be current. Sizes below 1 are raised to 1, because a framebuffer with
// an empty attachment is incomplete.
GlDevice::GlDevice(int width, int height, bool ownBackBuffer) : impl_(std::make_unique<Impl>()) {
    LiveDevices().insert(impl_->number);
    impl_->own = ownBackBuffer;
    impl_->width = std::max(width, 1);
    impl_->height = std::max(height, 1);
    if (const GLubyte* r = glGetString(GL_RENDERER)) impl_->rendererString = reinterpret_cast<const char*>(r);
    impl_->program = detail::LinkProgram(kVertexShader, kFragmentShader, "Scene");
    // One opaque white texel, bound to samplers that have no texture. All four bytes are equal, so
    // byte order does not matter.
    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &impl_->whiteTex);
    glBindTexture(GL_TEXTURE_2D, impl_->whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // GL's default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    impl_->MakeBackBuffer();
}

GlDevice::~GlDevice() {
    impl_->glow.reset();
    // From here on, render targets that outlive the device skip their GL deletes; their objects go
    // with the context.
    LiveDevices().erase(impl_->number);
    for (auto& [id, g] : impl_->meshes)
        g.Free();
    for (auto& [id, t] : impl_->textures)
        glDeleteTextures(1, &t.id);
    if (impl_->program) glDeleteProgram(impl_->program);
    if (impl_->whiteTex) glDeleteTextures(1, &impl_->whiteTex);
    if (impl_->backFbo) {
        glDeleteFramebuffers(1, &impl_->backFbo);
        glDeleteRenderbuffers(1, &impl_->backColor);
        glDeleteRenderbuffers(1, &impl_->backDepth);
    }
}

// False when there is no scene program; Draw then returns without drawing or counting anything.
bool GlDevice::IsReady() const {
    return impl_->program != 0;
}
const std::string& GlDevice::GetRendererString() const {
    return impl_->rendererString;
}
int GlDevice::GetBackBufferWidth() const {
    return impl_->width;
}
int GlDevice::GetBackBufferHeight() const {
    return impl_->height;
}

// Off-screen, this replaces the buffers and loses their picture; for a window it just records the
// size used by later reads. The viewport is not touched, so the next BeginPass must pass one that
// fits.
void GlDevice::ResizeBackBuffer(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == impl_->width && height == impl_->height) return;
    impl_->width = width;
    impl_->height = height;
    impl_->MakeBackBuffer();
}

// Binds the target and limits drawing to the viewport. FboFor runs before the outer bind, so
// bindings it changes while creating a target are overridden.
void GlDevice::BeginPass(RenderTexture* target, const PixelRect& vp) {
    impl_->target = target;
    impl_->viewport = vp;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->FboFor(target));
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor box, so a Clear straight after this stays
    // inside the pass's rectangle.
    glEnable(GL_SCISSOR_TEST);
}

void GlDevice::Clear(bool color, bool depth, const Color& c) {
    GLbitfield bits = 0;
    if (color) {
        glClearColor(c.r, c.g, c.b, c.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the write masks, and a blended draw leaves depth writes off; without this
        // line the depth clear after such a draw would do nothing.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

void GlDevice::SetFrame(const FrameParams& frame) {
    impl_->frame = frame;
}

// Draws one submesh with its material, then once more as a shell if an outline is wanted. The
// blend, depth, cull and scissor state it relies on is set on each call, so draws do not depend on
// the order they come in for that state.
void GlDevice::Draw(const DrawCall& call) {
    Impl& I = *impl_;
    if (!I.program || !call.mesh || call.mesh->GetVertexCount() == 0) return;
    const Mesh& m = *call.mesh;
    const SubMeshDescriptor sm = m.GetSubMesh(call.subMesh);
    if (sm.indexCount == 0) return;
    ++stats_.drawCalls;
    glUseProgram(I.program);
    GpuMesh* g = I.MeshFor(m, stats_);

    // Stands in for a null material so that the property reads below need no null checks; the draw
    // itself comes out unlit and magenta.
    static const Material kMissing("Unlit/Color");
    const Material& mat = call.material ? *call.material : kMissing;
    const bool missing = call.material == nullptr;

    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where
    // the model matrix itself would tilt them.
    const Mat3 normalMat = glm::transpose(glm::inverse(Mat3(call.model)));
    glUniformMatrix4fv(I.U("uModel"), 1, GL_FALSE, &call.model[0][0]);
    glUniformMatrix4fv(I.U("uView"), 1, GL_FALSE, &I.frame.view[0][0]);
    glUniformMatrix4fv(I.U("uProj"), 1, GL_FALSE, &I.frame.projection[0][0]);
    glUniformMatrix3fv(I.U("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
    glUniform3f(I.U("uCamPos"), I.frame.cameraPosition.x, I.frame.cameraPosition.y, I.frame.cameraPosition.z);
    glUniform3f(I.U("uAmbient"), I.frame.ambient.r, I.frame.ambient.g, I.frame.ambient.b);

    // The shader arrays hold four lights, so lights after the fourth in the frame's list are
    // ignored.
    const int lightCount = std::min<int>(4, static_cast<int>(I.frame.lights.size()));
    glUniform1i(I.U("uLightCount"), lightCount);
    if (lightCount > 0) {
        Vec4 lpos[4], ldir[4], lcol[4];
        for (int i = 0; i < lightCount; ++i) {
            const LightData& L = I.frame.lights[static_cast<size_t>(i)];
            const float type = L.type == LightType::Directional ? 0.f
                               : L.type == LightType::Point     ? 1.f
                                                                : 2.f;
            // The spare w components carry the light kind (0 directional, 1 point, 2 spot), the
            // range and the cosine of half the spot angle. A 60 degree spot sends cos 30 = 0.866;
            // the shader fades it in from there up to about 0.893, so full strength begins roughly
            // 27 degrees from the axis.
            lpos[i] = Vec4(L.position, type);
            ldir[i] = Vec4(L.direction, L.range);
            lcol[i] = Vec4(L.color, std::cos(glm::radians(L.spotAngle * 0.5f)));
        }
        glUniform4fv(I.U("uLightPos"), lightCount, &lpos[0].x);
        glUniform4fv(I.U("uLightDir"), lightCount, &ldir[0].x);
        glUniform4fv(I.U("uLightColor"), lightCount, &lcol[0].x);
    }

    // rfind at position 0 tests for a prefix, so names such as "Unlit/Color" count as unlit. These
    // families also draw two-sided and use the mesh's vertex colours without being asked.
    const bool shaderLit = mat.GetShaderName().rfind("Unlit", 0) != 0 &&
                           mat.GetShaderName().rfind("Sprites", 0) != 0 &&
                           mat.GetShaderName().rfind("Lines", 0) != 0;
    const bool lit = !missing && shaderLit && mat.GetFloat("_LightOn") > 0.5f;
    Color c = missing ? Color(1, 0, 1, 1) : mat.GetColor("_Color");
    // The two tints multiply, alpha included: alphas of 0.5 and 0.5 give 0.25, and that product
    // also decides below whether the draw is blended.
    if (!missing && mat.HasProperty("_MainColor")) {
        const Color mc = mat.GetColor("_MainColor");
        c = Color(c.r * mc.r, c.g * mc.g, c.b * mc.b, c.a * mc.a);
    }
    glUniform4f(I.U("uColor"), c.r, c.g, c.b, c.a);
    glUniform1i(I.U("uLit"), lit ? 1 : 0);
    const bool vertexColor = m.HasColors() && (mat.GetFloat("_UseVertexColor") > 0.5f ||
                                               mat.IsKeywordEnabled("VERTEX_COLOR") || !shaderLit);
    glUniform1i(I.U("uUseVertexColor"), vertexColor ? 1 : 0);
    glUniform1f(I.U("uGloss"), mat.GetFloat("_Glossiness"));
    const Color spec = mat.GetColor("_SpecColor");
    glUniform3f(I.U("uSpecColor"), spec.r, spec.g, spec.b);
    const Vec2 st = mat.GetTextureScale("_MainTex"), so = mat.GetTextureOffset("_MainTex");
    glUniform4f(I.U("uMainST"), st.x, st.y, so.x, so.y);
    glUniform1i(I.U("uPaintUV1"), mat.GetFloat("_PaintUV") > 0.5f ? 1 : 0);

    // Ties a material property to its sampler and its presence flag. The position in the table is
    // the texture unit.
    struct Slot {
        const char* prop;
        const char* sampler;
        const char* flag;
    };
    const Slot slots[] = {{"_MainTex", "uMainTex", "uHasMainTex"}, {"_MatCap", "uMatCap", "uHasMatCap"},
                          {"_Paint", "uPaint", "uHasPaint"},       {"_Mask", "uMask", "uHasMask"},
                          {"_BumpMap", "uBump", "uHasBump"},       {"_MultTex", "uMultTex", "uHasMultTex"}};
    for (int i = 0; i < 6; ++i) {
        Texture* tex = mat.GetTexture(slots[i].prop);
        // Chosen before TextureFor runs, because that call binds its texture to the active unit
        // and would otherwise replace the one set for the previous slot.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, tex ? I.TextureFor(tex, stats_) : I.whiteTex);
        glUniform1i(I.U(slots[i].sampler), i);
        glUniform1i(I.U(slots[i].flag), tex ? 1 : 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glUniform1f(I.U("uMatCapFactor"), mat.HasProperty("_MatCap2Factor") && mat.GetTexture("_MatCap")
                                          ? std::clamp(mat.GetFloat("_MatCap2Factor"), 0.f, 1.f)
                                          : 0.f);
    const Color showMask = mat.GetColor("_ShowMask");
    glUniform4f(I.U("uShowMask"), showMask.r, showMask.g, showMask.b, showMask.a);
    const bool glow = mat.GetFloat("_Glow") > 0.f || mat.IsKeywordEnabled("GLOW");
    const Color gc = mat.GetColor("_GlowColor");
    // A glowing material gets at least 0.5: _Glow of 0.2, or the GLOW keyword alone, both send
    // 0.5, while 0.8 is sent as it is.
    glUniform1f(I.U("uGlow"), glow ? std::max(mat.GetFloat("_Glow"), 0.5f) : 0.f);
    glUniform3f(I.U("uGlowColor"), gc.r, gc.g, gc.b);
    const float fade = mat.HasProperty("_Fade") ? mat.GetFloat("_Fade") : 1.f;
    glUniform1f(I.U("uFade"), fade);
    const int queue = mat.GetRenderQueue();
    // The cut-out shader cuts wherever it is queued (stickers take their own draw order below it).
    const bool alphaTest = (queue >= RenderQueue::AlphaTest && queue < 2500) ||
                           (mat.GetShaderName() == "Unlit/Cutout" && queue < 2500);
    glUniform1i(I.U("uAlphaTest"), alphaTest ? 1 : 0);
    glUniform1f(I.U("uCutoff"), mat.GetFloat("_Cutoff"));

    // Looks at the queue, the fade and the tint alpha, not at the texture. A texture with soft
    // edges in an opaque queue is therefore drawn without blending.
    const bool transparent = queue >= 2500 || fade < 0.999f || c.a < 0.999f;
    const PixelRect& sc = call.scissor.IsEmpty() ? I.viewport : call.scissor;
    glScissor(sc.x, sc.y, sc.width, sc.height);
    // The overlay queue draws on top of everything.
    if (queue >= RenderQueue::Overlay) {
        // With the depth test off GL also writes no depth, so overlay draws leave the depth buffer
        // as it was.
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
    }
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // left-handed: clockwise triangles face the viewer
    if (transparent && !mat.IsKeywordEnabled("NO_BLEND")) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against depth but do not write it, so they do not hide other
        // blended surfaces drawn later behind them. NO_BLEND takes the opaque path and does write
        // depth.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    const bool twoSided = mat.IsKeywordEnabled("TWO_SIDED") || !shaderLit;
    if (twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    const GLenum indexType = g->wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    const size_t indexSize = g->wideIndices ? 4 : 2;
    // With an index buffer bound, GL reads this pointer as a byte offset: a submesh starting at
    // index 300 with 16-bit indices begins at byte 600.
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(sm.indexStart) * indexSize);

    // Uniforms keep their values between draws, so a previous outlined draw would otherwise leave
    // this one in outline mode.
    glUniform1i(I.U("uOutlinePass"), 0);
    glUniform1f(I.U("uOutlineWidth"), 0.f);
    glDrawElements(GL_TRIANGLES, sm.indexCount, indexType, offset);

    // Outline: the back faces of a shell pushed out along the normals. A negative factor also shows.
    const float outline = mat.GetFloat("_OutlineFactor");
    if (outline != 0.f || mat.IsKeywordEnabled("OUTLINE")) {
        const Color oc = mat.GetColor("_OutlineColor");
        glUniform1i(I.U("uOutlinePass"), 1);
        glUniform4f(I.U("uOutlineColor"), oc.r, oc.g, oc.b, oc.a);
        // The size of the factor is used, with a floor of 0.1: a factor of -1 gives a width of
        // 0.05, and the OUTLINE keyword with factor 0 gives 0.005, in object units.
        glUniform1f(I.U("uOutlineWidth"), std::max(std::fabs(outline), 0.1f) * 0.05f);
        glEnable(GL_CULL_FACE);
        // Culling front faces leaves the far side of the enlarged shell, which shows only where it
        // sticks out past the mesh; drawing its front faces would cover the mesh.
        glCullFace(GL_FRONT);
        glDrawElements(GL_TRIANGLES, sm.indexCount, indexType, offset);
        glCullFace(GL_BACK);
        ++stats_.drawCalls;
    }
    // Unbinding keeps later index buffer binds from being recorded in this mesh's vertex array.
    glBindVertexArray(0);
}

void GlDevice::EndPass() {
    glDisable(GL_SCISSOR_TEST);
    // The caches are walked once per 120 passes, which spreads the cost; until then the GL objects
    // of destroyed meshes and textures stay allocated.
    if (++impl_->frameCounter % 120 == 0) impl_->Sweep();
}

// Copies a rectangle of the target, or of the back buffer when source is null, with the bottom row
// first. A rectangle that is empty or reaches outside is refused before out is touched.
bool GlDevice::ReadPixels(RenderTexture* source, const PixelRect& r, std::vector<Color32>& out) {
    const int w = source ? source->GetWidth() : impl_->width;
    const int h = source ? source->GetHeight() : impl_->height;
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > w || r.y + r.height > h)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->FboFor(source));
    // Rows are written without padding, matching the tightly packed size that out is given.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    out.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
    glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void GlDevice::ApplyGlow(RenderTexture* target, const PixelRect& viewport, const GlowSettings& settings) {
    ++stats_.glowPasses;
    // Made on the first glow pass, so a device that never glows does not pay for it. The
    // destructor releases it before the other GL objects.
    if (!impl_->glow) impl_->glow = std::make_unique<detail::GlGlow>();
    impl_->glow->Apply(impl_->FboFor(target), viewport, settings);
}

// Only hands the queued commands to the driver; it neither waits for them nor swaps a window's
// buffers. Finish is the call that blocks until the GPU is done.
void GlDevice::Present() {
    glFlush();
}

void GlDevice::Finish() {
    glFinish();
}

// Sends a mesh ahead of its first draw, through the same path as Draw, so that draw finds the
// buffers in place. An empty mesh makes no GL objects.
void GlDevice::UploadMesh(const Mesh& mesh) {
    if (mesh.GetVertexCount() == 0) return;
    impl_->MeshFor(mesh, stats_);
    glBindVertexArray(0);
}

}  // namespace engine
