# Shared build rules.
#
# Texts are Windows-1252 bytes, as in the original data: every literal is
# compiled to CP1252 (gcc's -fexec-charset).  Clang only knows UTF-8; the
# fuzz build, the only clang build, keeps UTF-8 literals, which changes
# nothing a fuzzer looks at.

add_library(kv_options INTERFACE)
target_compile_options(kv_options INTERFACE
  -Wall -Wextra
  $<$<CXX_COMPILER_ID:GNU>:-fexec-charset=CP1252>)
if(KV_WERROR)
  target_compile_options(kv_options INTERFACE -Werror)
endif()

# kv_add_optional_subdirs(dir...): adds each folder that has a CMakeLists.txt,
# so subsystems can land one at a time.
function(kv_add_optional_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# kv_static_library(name DEPS deps...): one static library per subsystem
# from every .cpp under the calling folder's src/; headers in its include/.
function(kv_static_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT srcs)
    # Nothing landed yet: an interface target, so dependents still link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE kv_options ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC kv_options ${A_DEPS})
endfunction()
