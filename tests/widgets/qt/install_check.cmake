# Installs the desktop component into a scratch prefix and checks that the program, its menu
# entry and its icon land where desktops look for them.
# cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component desktop
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected bin/tessaly-debugger share/applications/tessaly-debugger.desktop)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tessaly-debugger.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The installed program runs (its version needs no display).
execute_process(COMMAND "${PREFIX}/bin/tessaly-debugger" --version
                RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^tessaly-debugger [0-9]+\\.[0-9]+\\.[0-9]+ \\(Build [0-9]+\\)")
  message(FATAL_ERROR "the installed program does not run: ${result} ${version}")
endif()

# The menu entry starts the installed program by name and names the installed icon.
file(STRINGS "${PREFIX}/share/applications/tessaly-debugger.desktop" entry)
foreach(line "Exec=tessaly-debugger" "Icon=tessaly-debugger" "Type=Application")
  list(FIND entry "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()

# Desktops accept the entry as it is: no errors, no warnings and no hints.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
execute_process(
  COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/tessaly-debugger.desktop"
  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT result EQUAL 0 OR NOT report STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${report}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
