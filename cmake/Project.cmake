# Shared build rules.
#
# Texts are Windows-1252 bytes, as in the original data: sources are UTF-8
# and every narrow literal is compiled to CP1252.  gcc does it itself
# (-fexec-charset=CP1252).  Clang has no such option: it compiles through
# the launcher cmake/cp1252_compile.cpp, built here at configure time, which
# rewrites the non-ASCII characters of narrow literals as CP1252 escapes
# before clang sees them.  Both compilers give the same bytes.

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(kv_cp1252_src ${CMAKE_CURRENT_LIST_DIR}/cp1252_compile.cpp)
  set(kv_cp1252_exe ${CMAKE_BINARY_DIR}/cp1252_compile)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kv_cp1252_src})
  if(NOT EXISTS ${kv_cp1252_exe} OR ${kv_cp1252_src} IS_NEWER_THAN ${kv_cp1252_exe})
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -O2 ${kv_cp1252_src} -o ${kv_cp1252_exe}
      RESULT_VARIABLE kv_cp1252_rc)
    if(NOT kv_cp1252_rc EQUAL 0)
      message(FATAL_ERROR "cannot build the CP1252 compiler launcher")
    endif()
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${kv_cp1252_exe} ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${kv_cp1252_exe} ${CCACHE_PROGRAM})
endif()

add_library(kv_options INTERFACE)
target_compile_options(kv_options INTERFACE
  -Wall -Wextra
  $<$<CXX_COMPILER_ID:GNU>:-fexec-charset=CP1252>)
if(KV_WERROR)
  target_compile_options(kv_options INTERFACE -Werror)
endif()

# kv_static_library(name DEPS deps...): one static library per subsystem
# from every .cpp under the calling folder's src/; headers in its include/.
function(kv_static_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no source in ${CMAKE_CURRENT_SOURCE_DIR}/src")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC kv_options ${A_DEPS})
endfunction()

# The version each program prints for --version (the project's version).
configure_file(${CMAKE_CURRENT_LIST_DIR}/kv_version.h.in ${CMAKE_BINARY_DIR}/generated/kv_version.h @ONLY)
add_library(kv_version INTERFACE)
target_include_directories(kv_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
