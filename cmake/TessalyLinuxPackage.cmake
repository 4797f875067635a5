# The programs' manual pages (made from their --help), the command-line program's bash completion,
# the documents every Debian package carries, and CPack's two Debian packages:
#   tessaly-debugger      the desktop program and the command-line program (components desktop,
#                         cli and docs)
#   tessaly-debugger-dev  the library: headers, static libraries, CMake package files (components
#                         library, widgets and dev-docs)
# scripts/package_linux.sh builds them.
include(GNUInstallDirs)

set(TESSALY_DEB_MAINTAINER
    "Tessaly Debugger maintainers <maintainers@users.noreply.c-seed-8a87ac13.example>")
set(tessaly_packaging_dir ${PROJECT_SOURCE_DIR}/packaging/linux)
set(tessaly_man_dir ${PROJECT_BINARY_DIR}/man)

# A program's --help as its manual page, made again whenever the program is.
function(tessaly_add_man_page target component)
  set(page ${tessaly_man_dir}/${target}.1)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}>
            -DAWK_SCRIPT=${tessaly_packaging_dir}/help_to_man.awk
            "-DSOURCE=${TESSALY_PRODUCT_NAME} ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}"
            -DOUTPUT=${page} -P ${tessaly_packaging_dir}/man_page.cmake
    DEPENDS ${target} ${tessaly_packaging_dir}/help_to_man.awk
            ${tessaly_packaging_dir}/man_page.cmake
    COMMENT "Manual page ${target}(1) from ${target} --help" VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS ${page})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

function(tessaly_linux_package)
  file(MAKE_DIRECTORY ${tessaly_man_dir})
  if(TARGET tessaly-debugger-cli)
    tessaly_add_man_page(tessaly-debugger-cli cli)
    install(FILES ${tessaly_packaging_dir}/tessaly-debugger-cli.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            RENAME tessaly-debugger-cli COMPONENT cli)
  endif()
  if(TARGET tessaly-debugger)
    tessaly_add_man_page(tessaly-debugger desktop)
  endif()

  # Each package's /usr/share/doc/<package>: the copyright file and the changelog (compressed, as
  # Debian's policy wants); the player's package also has the README.
  set(package tessaly-debugger)
  set(version ${PROJECT_VERSION})
  set(maintainer ${TESSALY_DEB_MAINTAINER})
  set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
  configure_file(${tessaly_packaging_dir}/changelog.in ${changelog} @ONLY)
  add_custom_command(OUTPUT ${changelog}.gz COMMAND gzip -9nkf ${changelog}
                     DEPENDS ${changelog} VERBATIM)
  add_custom_target(tessaly_changelog ALL DEPENDS ${changelog}.gz)
  foreach(pair tessaly-debugger:docs tessaly-debugger-dev:dev-docs)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 doc_package)
    list(GET pair 1 component)
    install(FILES ${tessaly_packaging_dir}/copyright ${changelog}.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${doc_package} COMPONENT ${component})
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaly-debugger COMPONENT docs)

  set(CPACK_GENERATOR DEB PARENT_SCOPE)
  set(CPACK_PACKAGE_NAME tessaly-debugger PARENT_SCOPE)
  set(CPACK_PACKAGE_VENDOR "Tessaly Debugger maintainers" PARENT_SCOPE)
  set(CPACK_PACKAGE_CONTACT ${TESSALY_DEB_MAINTAINER} PARENT_SCOPE)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION} PARENT_SCOPE)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX} PARENT_SCOPE)
  set(CPACK_STRIP_FILES ON PARENT_SCOPE)
  set(CPACK_DEB_COMPONENT_INSTALL ON PARENT_SCOPE)
  set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP PARENT_SCOPE)
  set(CPACK_COMPONENTS_ALL desktop cli docs library widgets dev-docs PARENT_SCOPE)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT PARENT_SCOPE)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional PARENT_SCOPE)
  # Dependencies from the shared libraries the programs really link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON PARENT_SCOPE)

  set(CPACK_DEBIAN_PLAYER_PACKAGE_NAME tessaly-debugger PARENT_SCOPE)
  set(CPACK_DEBIAN_PLAYER_PACKAGE_SECTION utils PARENT_SCOPE)
  # A minimal system has neither, though the package ships a manual page and a completion.
  set(CPACK_DEBIAN_PLAYER_PACKAGE_SUGGESTS "bash-completion, man-db" PARENT_SCOPE)
  set(CPACK_DEBIAN_PLAYER_DESCRIPTION
      "checks the Tessaly viewer's working files and Grim Dawn save files
Tessaly Debugger checks that the Tessaly viewer can use its working files
(its log, its Notes folder and Tessaly.ini) and that the Grim Dawn character
save files are readable and genuine, and writes a report a player can send.
.
This package holds the desktop program (with its menu entry) and the
command-line program tessaly-debugger-cli, with their manual pages and bash
completion." PARENT_SCOPE)

  set(CPACK_DEBIAN_DEV_PACKAGE_NAME tessaly-debugger-dev PARENT_SCOPE)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel PARENT_SCOPE)
  # What a program built on the static libraries links besides them (see TessalyLibraryConfig).
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
      "zlib1g-dev, libfontconfig-dev, libxcb1-dev, libxcb-ewmh-dev, libxcb-icccm4-dev, libdbus-1-dev, qt6-base-dev"
      PARENT_SCOPE)
  set(CPACK_DEBIAN_DEV_DESCRIPTION
      "Tessaly Debugger's utility library (development files)
The GUI-free utility library of Tessaly Debugger (files, settings, text,
processes and system information) and its Qt widgets, as headers, static
libraries and a CMake package: find_package(TessalyLibrary) and link
Tessaly::core or Tessaly::widgets." PARENT_SCOPE)
endfunction()
