/*
 * Builds a GL program from two shader sources: each stage is compiled on its own, then both are
 * linked, and the first failure is logged and ends the work with 0.
 */
#include "engine/render/detail/GlProgram.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "engine/render/detail/RenderLog.h"

namespace engine::detail {

namespace {

// Returns a shader name the caller must delete, or 0 with nothing left allocated.
GLuint Compile(GLenum type, const char* src, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        RENDER_ERROR("{} shader compile failed: {}", what, log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned int LinkProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vertexSource, what);
    // A failed vertex stage skips the fragment stage, so a broken pair logs one error rather than
    // two.
    const GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fragmentSource, what) : 0;
    GLuint p = 0;
    if (v && f) {
        p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(p, sizeof log, nullptr, log);
            RENDER_ERROR("{} shader link failed: {}", what, log);
            glDeleteProgram(p);
            p = 0;
        }
    }
    // Runs after success and failure alike. Shaders attached to a linked program are merely marked
    // for deletion and go when the program does.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return p;
}

}  // namespace engine::detail
