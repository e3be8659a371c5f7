#pragma once

namespace engine::detail {

// Compiles and links a vertex and fragment shader pair on the current GL context. Returns 0 after one
// logged error naming `what` when either stage fails to compile or the program fails to link.
unsigned int LinkProgram(const char* vertexSource, const char* fragmentSource, const char* what);

}  // namespace engine::detail
