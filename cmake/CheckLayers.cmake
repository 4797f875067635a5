# cmake -DROOT=<source tree> -P CheckLayers.cmake
# Fails when a source of a lower layer includes a header of a higher one, or a toolkit-free source
# includes a Windows or a Qt header, and lists each such include as <file>:<line>: ... . From the
# bottom: base/, platform/, library/formats/ (the parsers, which make no OS calls), the core
# library (library/conversion/, files/, logging/ and system/: one layer, one target, whose folders
# include one another), then library/widgets/, character/ and game_data/ side by side (none
# includes another), then app/session/, then app/cli/ and app/desktop/ side by side.
# Windows headers belong in win32/ backends, Qt headers in qt/ backends (and the Qt tools that
# draw the icons at build time); library/widgets/control_base.h is the one header that chooses
# the toolkit. Folders outside the layers (tests/, bench/, fuzz/, examples/) are not checked.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckLayers.cmake: ROOT (the source tree) is not set")
endif()

# Each layer and the layers its sources may include from (itself included).
set(core library/conversion library/files library/logging library/system)
set(library library/formats ${core})
set(layers base platform ${library} library/widgets character game_data
           app/session app/cli app/desktop)
set(allowed_base base)
set(allowed_platform base platform)
set(allowed_library/formats base library/formats)
foreach(folder IN LISTS core)
  set(allowed_${folder} base platform ${library})
endforeach()
set(allowed_library/widgets base platform ${library} library/widgets)
set(allowed_character base platform ${library} character)
set(allowed_game_data base platform ${library} game_data)
set(allowed_app/session base platform ${library} character game_data app/session)
set(allowed_app/cli base platform ${library} library/widgets character game_data app/session
    app/cli)
set(allowed_app/desktop base platform ${library} library/widgets character game_data
    app/session app/desktop)

# Headers of the Windows SDK and its C runtime (compared in lower case, as Windows names them).
set(windows_header "^(windows|windowsx|win(base|user|gdi|reg|nt|error|sock|sock2|ver|ioctl|ternl|crypt|inet|http|spool)\
|ws2tcpip|ws2def|wtsapi32|shlobj|shlobj_core|shellapi|shlwapi|shobjidl|shobjidl_core|commctrl|commdlg\
|objbase|objidl|ole2|oleacc|oleauto|olectl|initguid|psapi|tlhelp32|knownfolders|propkey|propvarutil\
|uxtheme|dwmapi|versionhelpers|iphlpapi|lmcons|lm|aclapi|accctrl|sddl|userenv|powrprof|richedit\
|mmsystem|dbghelp|imagehlp|setupapi|io|direct|conio|process)\\.h$")
# Qt's class headers (<QWidget>) and module paths (<QtWidgets/QWidget>).
set(qt_header "^(Q[A-Z][A-Za-z]*|Qt[A-Za-z]*/.*)$")
set(toolkit_chooser library/widgets/control_base.h)

# Why a source may not include a toolkit's header (empty when it may).
function(toolkit_offence source included out)
  string(TOLOWER "${included}" lower)
  set(reason "")
  if(lower MATCHES "${windows_header}" AND NOT source MATCHES "(^|/)win32/")
    set(reason "a Windows header outside a win32/ backend")
  elseif(included MATCHES "${qt_header}" AND NOT source MATCHES "(^|/)qt/"
         AND NOT source MATCHES "^app/desktop/tools/" AND NOT source STREQUAL toolkit_chooser)
    set(reason "a Qt header outside a qt/ backend")
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# The layer of an include path (empty when it names none, e.g. a system or generated header).
function(layer_of path out)
  set(found "")
  foreach(layer IN LISTS layers)
    if(path MATCHES "^${layer}/")
      set(found ${layer})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(offences 0)
set(checked 0)
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${ROOT}"
       "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.cpp")
  list(SORT sources)
  list(LENGTH sources count)
  math(EXPR checked "${checked} + ${count}")
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    # One list entry per line: the characters a list treats specially are masked first.
    file(READ "${ROOT}/${source}" text)
    string(REPLACE "\\" "<bs>" text "${text}")
    string(REPLACE ";" "<sc>" text "${text}")
    string(REPLACE "[" "<lb>" text "${text}")
    string(REPLACE "]" "<rb>" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      toolkit_offence("${source}" "${included}" toolkit_reason)
      if(toolkit_reason)
        message("${source}:${number}: includes \"${included}\" (${toolkit_reason})")
        math(EXPR offences "${offences} + 1")
        continue()
      endif()
      set(resolved "${included}")
      if(included MATCHES "^\\.\\.?/")
        # A path relative to the including file's folder.
        cmake_path(SET resolved NORMALIZE "${folder}/${included}")
      endif()
      layer_of("${resolved}" included_layer)
      if(included_layer STREQUAL "" OR included_layer IN_LIST allowed_${layer})
        continue()
      endif()
      message("${source}:${number}: includes \"${included}\" "
              "(${layer}/ may not include ${included_layer}/)")
      math(EXPR offences "${offences} + 1")
    endforeach()
  endforeach()
endforeach()

# A wrong ROOT must not pass as a clean tree.
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources in any layer folder under ${ROOT}")
endif()
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} include(s) cross the layers upwards or leave a toolkit's backend")
endif()
message("Layers: none of ${checked} sources includes a header of a higher layer or, outside its "
        "backend, a toolkit's")
