# cmake -DWINDOWS_CLI=<exe> -DEMULATOR=<wine> -DVERSION_INFO=<Linux tessaly-version-info>
#       -DVERSION=<1.2.3.4> -DPRODUCT=<name> -P check_version_resource.cmake
# The Windows program's version resource, read on Linux by the project's own PE reader, holds the
# build's version, and the program itself (Files.VersionStr through the Windows version functions)
# reports the same version.
if(NOT EXISTS "${VERSION_INFO}")
  message(FATAL_ERROR "${VERSION_INFO} is missing: build the default preset's tessaly-version-info first")
endif()
string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 release)
list(GET parts 3 build)
set(with_build "${major}.${minor}.${release} (Build ${build})")

execute_process(COMMAND ${VERSION_INFO} ${WINDOWS_CLI} OUTPUT_VARIABLE read RESULT_VARIABLE code)
get_filename_component(exe_name ${WINDOWS_CLI} NAME)
set(expected "${with_build}
Comments=
CompanyName=
FileDescription=${PRODUCT}
FileVersion=${VERSION}
InternalName=
LegalCopyright=
LegalTrademarks=
OriginalFilename=${exe_name}
ProductName=${PRODUCT}
ProductVersion=${VERSION}
PrivateBuild=
SpecialBuild=
Language=English (United States)(040904B0)
")
if(NOT code EQUAL 0 OR NOT read STREQUAL expected)
  message(FATAL_ERROR "The PE reader finds:\n${read}\nexpected:\n${expected}")
endif()

execute_process(COMMAND ${EMULATOR} ${WINDOWS_CLI} --version OUTPUT_VARIABLE shown RESULT_VARIABLE code)
string(REPLACE "\r\n" "\n" shown "${shown}")
# The program names itself as it was started, with or without ".exe".
string(REGEX REPLACE "^tessaly-debugger-cli(\\.exe)? " "" version_shown "${shown}")
if(NOT code EQUAL 0 OR NOT version_shown STREQUAL "${with_build}\n")
  message(FATAL_ERROR "The program reports '${shown}' (exit ${code}); expected ${with_build}")
endif()
message(STATUS "Both read ${with_build}")
