# cmake -DCHECK=<CheckLayers.cmake> -DWORK=<folder> -P planted_tree.cmake
# Writes a small source tree with includes that keep to the layers and includes that cross them
# upwards, runs the layer check on it and fails unless the check fails and lists exactly the
# crossing includes and the toolkits' headers outside their backends, each at its file and line.
cmake_minimum_required(VERSION 3.25)

# file | line | "bad" (the check must list it), "ok" (it must not) or "text" (no include at all).
# <sc> and <lb> in a line are written as ";" and "[", which a list entry cannot hold alone.
set(cases
  [=[base/text.cpp|#include "base/text.h"|ok]=]
  [=[base/text.h|#include "platform/paths.h"|bad]=]
  [=[platform/posix/paths.cpp|#include "base/errors.h"|ok]=]
  [=[platform/posix/paths.cpp|#include "platform/posix/spawn.h"|ok]=]
  [=[platform/posix/paths.cpp|#include <unistd.h>|ok]=]
  [=[platform/posix/paths.cpp|#include "build_version.h"|ok]=]
  [=[platform/posix/paths.cpp|// #include "app/cli/cli.h" once lived here|text]=]
  [=[platform/posix/paths.cpp|const char* s[2] = {"a\\b", "c"}<sc>  // [x<sc>y]|text]=]
  [=[platform/posix/paths.cpp||text]=]
  [=[platform/posix/paths.cpp|constexpr char kOpen = '<lb>'<sc>|text]=]
  [=[platform/posix/paths.cpp|#include "library/conversion/convert.h"|bad]=]
  [=[platform/win32/shortcut.cpp|  #  include "app/cli/cli.h"|bad]=]
  [=[platform/win32/shortcut.cpp|#include "../../library/files/files.h"|bad]=]
  [=[platform/win32/shortcut.cpp|#include "../posix/spawn.h"|ok]=]
  [=[platform/shortcut.h|#include <character/models.h>|bad]=]
  [=[library/files/files.cpp|#include "library/files/files.h"|ok]=]
  [=[library/files/files.cpp|#include "platform/paths.h"|ok]=]
  [=[library/files/files.cpp|#include "library/widgets/dialog.h"|bad]=]
  [=[library/files/files.cpp|#include "character/models.h"|bad]=]
  [=[library/files/files.cpp|#include "library/formats/pe_version.h"|ok]=]
  [=[library/files/files.cpp|#include "library/conversion/date_time.h"|ok]=]
  [=[library/conversion/convert.cpp|#include "library/system/string_buffer.h"|ok]=]
  [=[library/conversion/convert.cpp|#include "game_data/record_database.h"|bad]=]
  [=[library/system/win_misc.h|#include "library/conversion/date_time.h"|ok]=]
  [=[library/system/win_misc.h|#include "library/widgets/win_misc_forms.h"|bad]=]
  [=[library/logging/log_writer.cpp|#include "../files/files.h"|ok]=]
  [=[library/logging/log_writer.cpp|#include "../widgets/dialog.h"|bad]=]
  [=[library/formats/pe_version.cpp|#include "library/formats/windows_languages.h"|ok]=]
  [=[library/formats/pe_version.cpp|#include "base/text.h"|ok]=]
  [=[library/formats/pe_version.cpp|#include "library/files/files.h"|bad]=]
  [=[library/formats/shell_link_format.cpp|#include "platform/paths.h"|bad]=]
  [=[library/widgets/dialog.cpp|#include "library/formats/pe_version.h"|ok]=]
  [=[library/widgets/dialog.cpp|#include "library/files/files.h"|ok]=]
  [=[library/widgets/dialog.cpp|#include "character/models.h"|bad]=]
  [=[library/widgets/dialog.h|#include "app/desktop/main_window.h"|bad]=]
  [=[character/models.cpp|#include "library/logging/text_cipher.h"|ok]=]
  [=[character/models.cpp|#include "platform/paths.h"|ok]=]
  [=[character/models.cpp|#include "library/widgets/dialog.h"|bad]=]
  [=[character/models.cpp|#include "app/session/debug_session.h"|bad]=]
  [=[app/cli/main.cpp|#include "library/widgets/dialog.h"|ok]=]
  [=[app/cli/main.cpp|#include "character/models.h"|ok]=]
  [=[app/cli/main.cpp|#include "platform/paths.h"|ok]=]
  [=[tests/files/files_test.cpp|#include "app/cli/cli.h"|ok]=]
  [=[app/session/debug_session.cpp|#include "app/session/report_line.h"|ok]=]
  [=[app/session/debug_session.cpp|#include "app/cli/cli_report.h"|bad]=]
  [=[app/session/debug_session.cpp|#include "app/desktop/core/path_elision.h"|bad]=]
  [=[app/session/debug_session.cpp|#include "library/widgets/dialog.h"|bad]=]
  [=[app/cli/main.cpp|#include "app/session/debug_session.h"|ok]=]
  [=[app/cli/main.cpp|#include "app/desktop/core/path_elision.h"|bad]=]
  [=[app/desktop/qt/main.cpp|#include "app/session/debug_session.h"|ok]=]
  [=[app/desktop/qt/main.cpp|#include "app/cli/console_view.h"|bad]=]
  [=[platform/paths.h|#include <windows.h>|bad]=]
  [=[platform/posix/paths.cpp|#include <Windows.h>|bad]=]
  [=[platform/win32/paths.cpp|#include <windows.h>|ok]=]
  [=[platform/win32/paths.cpp|#include <shlobj.h>|ok]=]
  [=[game_data/finder.cpp|#include <wchar.h>|ok]=]
  [=[game_data/finder.cpp|#include <process.h>|bad]=]
  [=[app/desktop/core/path_elision.cpp|#include <commctrl.h>|bad]=]
  [=[app/desktop/qt/main_window.cpp|#include <windows.h>|bad]=]
  [=[app/desktop/qt/main_window.cpp|#include <QWidget>|ok]=]
  [=[app/desktop/win32/fdebug.cpp|#include <QWidget>|bad]=]
  [=[app/desktop/tools/draw_icons.cpp|#include <QPainter>|ok]=]
  [=[library/files/files.cpp|#include <QString>|bad]=]
  [=[library/widgets/dialog.cpp|#include <QtWidgets/QWidget>|bad]=]
  [=[library/widgets/control_base.h|#include <QWidget>|ok]=]
  [=[library/widgets/qt/dialog.cpp|#include <QtWidgets/QLabel>|ok]=]
  [=[library/widgets/qt/dialog.cpp|#include <queue>|ok]=]
)

file(REMOVE_RECURSE "${WORK}")
set(expected "")
set(listed_count 0)
foreach(case IN LISTS cases)
  # Not split as a list: a line may hold the characters lists treat specially.
  string(REGEX MATCH "^([^|]+)\\|(.*)\\|([a-z]+)$" ignored "${case}")
  set(file "${CMAKE_MATCH_1}")
  set(line "${CMAKE_MATCH_2}")
  set(kind "${CMAKE_MATCH_3}")
  string(REPLACE "<sc>" ";" written "${line}")
  string(REPLACE "<lb>" "[" written "${written}")
  file(APPEND "${WORK}/${file}" "${written}\n")
  string(REPLACE "/" "_" key "${file}")
  math(EXPR line_of_${key} "${line_of_${key}} + 1")
  if(kind STREQUAL "bad")
    string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" ignored "${line}")
    list(APPEND expected "${file}:${line_of_${key}}: includes \"${CMAKE_MATCH_1}\"")
    math(EXPR listed_count "${listed_count} + 1")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
set(failures "")
if(result EQUAL 0)
  string(APPEND failures "the check passed a tree whose includes cross the layers\n")
endif()
foreach(entry IN LISTS expected)
  string(FIND "${output}" "${entry}" at)
  if(at EQUAL -1)
    string(APPEND failures "not listed: ${entry}\n")
  endif()
endforeach()
# Nothing else: every listed line is one of the planted crossings.
string(REGEX MATCHALL "[^\n]*: includes \"[^\n]*" listed "${output}")
list(LENGTH listed count)
if(NOT count EQUAL listed_count)
  string(APPEND failures "${count} includes listed, ${listed_count} planted\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}The check said:\n${output}")
endif()
message("The layer check lists the ${listed_count} planted crossings and nothing else")
