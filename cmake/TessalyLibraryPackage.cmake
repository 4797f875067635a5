# The utility library as an installable CMake package:
#   cmake --install <build> --component library   headers, static libraries, package files
#   cmake --install <build> --component widgets   the Qt widgets (when built with Qt)
# A program then uses find_package(TessalyLibrary CONFIG REQUIRED [COMPONENTS widgets]) and links
# Tessaly::core (or Tessaly::widgets; Tessaly::base alone for the error types and text helpers).
# Headers keep their folders under include/tessaly, so the same #include "library/files/files.h"
# works inside and outside the source tree.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TESSALY_INCLUDE_PREFIX ${CMAKE_INSTALL_INCLUDEDIR}/tessaly)
set(TESSALY_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TessalyLibrary)

# Any further arguments name subfolders to leave out.
function(tessaly_install_headers folder component)
  set(excluded PATTERN "icons" EXCLUDE)
  foreach(subfolder IN LISTS ARGN)
    list(APPEND excluded PATTERN "${subfolder}" EXCLUDE)
  endforeach()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/
          DESTINATION ${TESSALY_INCLUDE_PREFIX}/${folder}
          COMPONENT ${component} FILES_MATCHING PATTERN "*.h" ${excluded})
endfunction()

# Called after the library's targets exist.
function(tessaly_install_library_package)
  set_target_properties(tessaly_base PROPERTIES EXPORT_NAME base)
  set_target_properties(tessaly_core PROPERTIES EXPORT_NAME core)
  set_target_properties(tessaly_platform PROPERTIES EXPORT_NAME platform)
  set_target_properties(tessaly_pe PROPERTIES EXPORT_NAME pe)
  foreach(target tessaly_base tessaly_core)
    target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${TESSALY_INCLUDE_PREFIX}>)
  endforeach()
  install(TARGETS tessaly_base tessaly_core tessaly_platform tessaly_pe EXPORT TessalyLibraryCore
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
  # The library's headers include the base's; the platform's stay inside the library.
  tessaly_install_headers(base library)
  foreach(folder IN ITEMS conversion files formats logging system)
    tessaly_install_headers(library/${folder} library)
  endforeach()
  install(EXPORT TessalyLibraryCore NAMESPACE Tessaly:: FILE TessalyLibraryCoreTargets.cmake
          DESTINATION ${TESSALY_PACKAGE_DIR} COMPONENT library)

  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TessalyLibraryConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/TessalyLibraryConfig.cmake
                                INSTALL_DESTINATION ${TESSALY_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/TessalyLibraryConfigVersion.cmake
                                   VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/TessalyLibraryConfig.cmake
                ${PROJECT_BINARY_DIR}/TessalyLibraryConfigVersion.cmake
          DESTINATION ${TESSALY_PACKAGE_DIR} COMPONENT library)

  if(TARGET tessaly_widgets)
    set_target_properties(tessaly_widgets PROPERTIES EXPORT_NAME widgets)
    get_property(resources GLOBAL PROPERTY TESSALY_WIDGET_RESOURCE_TARGETS)
    install(TARGETS tessaly_widgets ${resources} EXPORT TessalyLibraryWidgets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT widgets
            OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/tessaly-objects COMPONENT widgets)
    # The backend of the other toolkit is no use to programs of this system.
    if(WIN32)
      tessaly_install_headers(library/widgets widgets qt)
    else()
      tessaly_install_headers(library/widgets widgets win32)
    endif()
    install(EXPORT TessalyLibraryWidgets NAMESPACE Tessaly:: FILE TessalyLibraryWidgetsTargets.cmake
            DESTINATION ${TESSALY_PACKAGE_DIR} COMPONENT widgets)
  endif()
endfunction()
