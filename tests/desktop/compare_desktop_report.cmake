# cmake -DREPORT=<file> -DLINUX_CLI=<program> -DDEMO=<examples/demo> -DWORK=<folder>
#       -P compare_desktop_report.cmake
# The Windows window's report pane after a run on the demo (written by desktop_windows_win32_test,
# with the demo's copy as "<demo>" and "/" delimiters) against the Linux command-line program's
# report on a copy of the same demo, made alike the same way. The pane holds the run's report
# alone; the command line prints the start-up lines before it.
foreach(required REPORT LINUX_CLI)
  if(NOT EXISTS "${${required}}")
    message(FATAL_ERROR "${${required}} is missing")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(COPY ${DEMO}/ DESTINATION ${WORK})
execute_process(COMMAND ${LINUX_CLI} --viewer-dir viewer --save-dir saves
                WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE linux)
string(REPLACE "${WORK}" "<demo>" linux "${linux}")
string(FIND "${linux}" "Looking for character directories in " start)
if(start EQUAL -1)
  message(FATAL_ERROR "The Linux program printed no run:\n${linux}")
endif()
string(SUBSTRING "${linux}" ${start} -1 linux)

file(READ ${REPORT} window)
if(NOT window STREQUAL linux)
  message(FATAL_ERROR "The Windows window's report differs.\nWindow:\n${window}\nLinux:\n${linux}")
endif()
string(LENGTH "${linux}" length)
message(STATUS "same report, ${length} characters")
