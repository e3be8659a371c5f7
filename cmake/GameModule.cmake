# Project-wide compile settings, applied through one interface target.
add_library(game_settings INTERFACE)
target_compile_options(game_settings INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off)
if(GAME_WERROR)
  target_compile_options(game_settings INTERFACE -Werror)
endif()
if(GAME_SANITIZE)
  # Line tables are all a sanitizer report needs; full debug info made the build tens of gigabytes.
  target_compile_options(game_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined -g1)
  target_link_options(game_settings INTERFACE -fsanitize=address,undefined)
  # Long-running tests size their runs down under the sanitizers' slowdown.
  target_compile_definitions(game_settings INTERFACE GAME_SANITIZED=1)
endif()
if(GAME_FUZZ)
  # Fuzz builds (clang): every library carries coverage and both sanitizers; the targets add the fuzzer.
  # clang 14 cannot assemble some of the game's sequences with the function-type check on.
  target_compile_options(game_settings INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-sanitize=function -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(game_settings INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(game_settings INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(game_settings INTERFACE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Adds every child folder of DIR that has a CMakeLists.txt, recursing into those that do not.
function(game_add_subfolders DIR)
  if(NOT EXISTS ${DIR})
    return()
  endif()
  if(EXISTS ${DIR}/CMakeLists.txt AND NOT DIR STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    add_subdirectory(${DIR})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true ${DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      game_add_subfolders(${child})
    endif()
  endforeach()
endfunction()

# Sources of the current folder and its subfolders, leaving out subfolders that are modules of their own.
function(_game_collect_sources OUT)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(l ${lists})
    get_filename_component(sub ${l} DIRECTORY)
    list(FILTER all EXCLUDE REGEX "^${sub}/")
  endforeach()
  set(${OUT} ${all} PARENT_SCOPE)
endfunction()

# Our own libraries are linked whole into executables: components and types register themselves from
# static initialisers that nothing else references, and the linker would drop them otherwise. Each
# module records its own module dependencies, so that an executable can take the whole closure once.
function(_game_module_closure OUT)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo m)
    if(NOT m MATCHES "^(engine|platform|game)_" OR m IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${m})
    get_property(deps GLOBAL PROPERTY GAME_MODULE_DEPS_${m})
    list(APPEND todo ${deps})
  endwhile()
  set(${OUT} ${seen} PARENT_SCOPE)
endfunction()

# Kept for callers that wrapped their own lists; module linking is plain now.
function(_game_wrap_deps OUT)
  set(${OUT} ${ARGN} PARENT_SCOPE)
endfunction()

function(_game_link_whole NAME)
  _game_module_closure(mods ${ARGN})
  set(files)
  foreach(m ${mods})
    list(APPEND files "$<TARGET_FILE:${m}>")
  endforeach()
  if(files)
    target_link_options(${NAME} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  endif()
endfunction()

# game_module(<target> [DEPS <targets/libs>...])
# One static library per folder; header-only folders become interface libraries.
function(game_module NAME)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _game_collect_sources(srcs)
  set_property(GLOBAL PROPERTY GAME_MODULE_DEPS_${NAME} ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY GAME_ALL_MODULES ${NAME})
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT cpp)
    # Header-only folders still build a (tiny) archive, so that every module links the same way.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_module.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${NAME} is header-only.\n")
    endif()
    list(APPEND srcs ${stub})
  endif()
  add_library(${NAME} STATIC ${srcs})
  target_link_libraries(${NAME} PUBLIC game_settings ${ARG_DEPS})
endfunction()

# game_link(<target> [ALL_MODULES] DEPS ...): links an executable of ours (the app, tools) to our modules,
# whole. ALL_MODULES takes every module defined so far (the game itself uses all of them).
function(game_link NAME)
  cmake_parse_arguments(ARG "ALL_MODULES" "" "DEPS" ${ARGN})
  if(ARG_ALL_MODULES)
    get_property(all GLOBAL PROPERTY GAME_ALL_MODULES)
    list(APPEND ARG_DEPS ${all})
  endif()
  _game_link_whole(${NAME} ${ARG_DEPS})
  target_link_libraries(${NAME} PRIVATE game_settings ${ARG_DEPS})
endfunction()

# game_test(<target> [NO_LEAK_CHECK] [DEPS ...]): one GoogleTest executable from the folder's sources.
function(game_test NAME)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK" "" "DEPS" ${ARGN})
  _game_collect_sources(srcs)
  add_executable(${NAME} ${srcs})
  _game_link_whole(${NAME} ${ARG_DEPS})
  target_link_libraries(${NAME} PRIVATE game_settings ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  # The whole-game scenarios (twenty levels in a row, a killed and restarted process) take minutes on a
  # loaded machine, and the sanitizers run them several times slower: their bound is set here, not by
  # the command line's default.
  if(GAME_SANITIZE)
    set(timeout PROPERTIES TIMEOUT 1500)
    # The leak checker's tracer dies at exit after some long scenarios have passed ("Tracer caught signal
    # 11"); those binaries keep the address and undefined-behaviour checks and skip the leak scan.
    if(ARG_NO_LEAK_CHECK)
      list(APPEND timeout ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
  else()
    set(timeout PROPERTIES TIMEOUT 900)
  endif()
  gtest_discover_tests(${NAME} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60 ${timeout})
endfunction()

# game_bench(<target> [DEPS ...]): one Google Benchmark executable from the folder's sources.
function(game_bench NAME)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _game_collect_sources(srcs)
  add_executable(${NAME} ${srcs})
  _game_link_whole(${NAME} ${ARG_DEPS})
  target_link_libraries(${NAME} PRIVATE game_settings ${ARG_DEPS} benchmark::benchmark_main)
endfunction()
