# Every outside library comes from a Debian package (see README). Each is wrapped in a dep:: target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 REQUIRED)
add_library(dep_sdl2 INTERFACE)
if(TARGET SDL2::SDL2)
  target_link_libraries(dep_sdl2 INTERFACE SDL2::SDL2)
else()
  target_include_directories(dep_sdl2 INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(dep_sdl2 INTERFACE ${SDL2_LIBRARIES})
endif()
add_library(dep::sdl2 ALIAS dep_sdl2)

set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
add_library(dep_gl INTERFACE)
target_link_libraries(dep_gl INTERFACE OpenGL::OpenGL OpenGL::EGL ${CMAKE_DL_LIBS})
add_library(dep::gl ALIAS dep_gl)

find_package(SQLite3 REQUIRED)
add_library(dep_sqlite INTERFACE)
target_link_libraries(dep_sqlite INTERFACE SQLite::SQLite3)
add_library(dep::sqlite ALIAS dep_sqlite)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(dep_bullet INTERFACE)
target_link_libraries(dep_bullet INTERFACE PkgConfig::BULLET)
add_library(dep::bullet ALIAS dep_bullet)

find_package(glm REQUIRED)
add_library(dep_glm INTERFACE)
target_link_libraries(dep_glm INTERFACE glm::glm)
target_compile_definitions(dep_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(dep::glm ALIAS dep_glm)

find_package(fmt REQUIRED)
add_library(dep_fmt INTERFACE)
target_link_libraries(dep_fmt INTERFACE fmt::fmt)
add_library(dep::fmt ALIAS dep_fmt)

find_package(nlohmann_json REQUIRED)
add_library(dep_json INTERFACE)
target_link_libraries(dep_json INTERFACE nlohmann_json::nlohmann_json)
add_library(dep::json ALIAS dep_json)

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_library(dep_zip INTERFACE)
target_link_libraries(dep_zip INTERFACE PkgConfig::LIBZIP)
add_library(dep::zip ALIAS dep_zip)

# stb is header-only; exactly one translation unit in engine/io defines the implementations.
add_library(dep_stb INTERFACE)
target_include_directories(dep_stb SYSTEM INTERFACE /usr/include/stb)
add_library(dep::stb ALIAS dep_stb)

find_package(TinyGLTF QUIET)
add_library(dep_gltf INTERFACE)
if(TARGET TinyGLTF::TinyGLTF)
  target_link_libraries(dep_gltf INTERFACE TinyGLTF::TinyGLTF)
endif()
add_library(dep::gltf ALIAS dep_gltf)

pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
add_library(dep_pcre2 INTERFACE)
target_link_libraries(dep_pcre2 INTERFACE PkgConfig::PCRE2)
add_library(dep::pcre2 ALIAS dep_pcre2)

# Dear ImGui: the core is a static library; the SDL2 and OpenGL3 backends ship as sources.
pkg_check_modules(IMGUI REQUIRED imgui)
set(IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
add_library(dep_imgui STATIC ${IMGUI_BACKENDS}/imgui_impl_sdl.cpp ${IMGUI_BACKENDS}/imgui_impl_opengl3.cpp)
target_include_directories(dep_imgui SYSTEM PUBLIC ${IMGUI_INCLUDE_DIRS} /usr/include/imgui/backends)
target_link_directories(dep_imgui PUBLIC ${IMGUI_LIBRARY_DIRS})
# Debian builds the core against the system stb, so it needs that library (or our engine/io copy).
target_link_libraries(dep_imgui PUBLIC imgui stb dep::sdl2 dep::gl)
add_library(dep::imgui ALIAS dep_imgui)

if(GAME_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(GAME_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
