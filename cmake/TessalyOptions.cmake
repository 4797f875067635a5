# Compiler settings shared by every target of the project.
add_library(tessaly_options INTERFACE)
target_compile_options(tessaly_options INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic>
  $<$<CXX_COMPILER_ID:MSVC>:/W4 /utf-8>)
target_include_directories(tessaly_options INTERFACE
  ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# CI builds with every warning an error; the environment variable reaches each preset's build.
if(TESSALY_WARNINGS_AS_ERRORS OR "$ENV{TESSALY_WARNINGS_AS_ERRORS}")
  target_compile_options(tessaly_options INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror> $<$<CXX_COMPILER_ID:MSVC>:/WX>)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 sees overlapping copies in std::string's inlined appends that cannot happen
  # (its bug 105651): the Release builds would print dozens of them.
  target_compile_options(tessaly_options INTERFACE -Wno-restrict)
endif()

if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Every Windows program is one file: the C++ runtime, libgcc and winpthread are linked in, so
  # nothing needs to be copied beside it (or found on PATH under Wine).
  target_link_options(tessaly_options INTERFACE -static)
endif()

if(TESSALY_SANITIZE)
  target_compile_options(tessaly_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tessaly_options INTERFACE -fsanitize=address,undefined)
endif()

# Collects every source of the calling directory (and the given subfolders) into a static library,
# but for the EXCLUDE'd file names. New units are picked up without editing build files;
# CONFIGURE_DEPENDS re-globs on each build.
function(tessaly_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS ARG_DIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${excluded}$")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    # The project's settings stay in the build: an installed library does not hand its warning
    # flags or source-tree include folders to the programs that use it.
    target_link_libraries(${name} PUBLIC $<BUILD_INTERFACE:tessaly_options> ${ARG_LIBS})
  else()
    # A unit folder with headers only so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE $<BUILD_INTERFACE:tessaly_options> ${ARG_LIBS})
  endif()
endfunction()

# Windows programs carry the project's version as a VERSIONINFO resource, the same information
# the other systems compile in (build_version.h). Elsewhere this does nothing.
function(tessaly_add_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  set(TESSALY_RC_FILE_NAME ${target}.exe)
  set(rc ${PROJECT_BINARY_DIR}/generated/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
