# Installation. The programs go into PREFIX/libexec/velmora, their label font
# into PREFIX/share/velmora (where they look for it when it is not beside
# their real file); PREFIX/bin holds links to them, the launcher's named
# velmora-launcher. Beside them: the desktop entry, the
# icons, the manual pages and the licences. `make install` (PREFIX, DESTDIR),
# `make uninstall`, and a Debian package through CPack (`make package`).
include(GNUInstallDirs)

# Installing never builds: `make install` and `make package` build first, and
# the package test, run by CTest beside the other tests, must not rebuild the
# programs those tests are running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VELMORA_ICON_SIZES 16 32 48 64 128 256)

# The directories the install puts files in, relative to the prefix; those of
# them (and of their parents) that do not exist yet are noted, so that the
# uninstall removes what the install created and nothing else.
set(velmora_install_dirs bin ${VELMORA_PROGRAM_DIR} ${VELMORA_DATA_INSTALL_DIR} ${CMAKE_INSTALL_DATADIR}/applications
    ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
foreach(size ${VELMORA_ICON_SIZES})
  list(APPEND velmora_install_dirs ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "set(velmora_install_dirs \"${velmora_install_dirs}\")")
install(CODE [[
  set(velmora_created_dirs)
  foreach(relative IN LISTS velmora_install_dirs)
    set(directory "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${relative}")
    while(NOT IS_DIRECTORY "${directory}" AND NOT directory STREQUAL "/")
      list(APPEND velmora_created_dirs "${directory}")
      get_filename_component(directory "${directory}" DIRECTORY)
    endwhile()
  endforeach()
]])

set(velmora_installed_programs)
foreach(program velmora launcher velmora-calc velmora-render)
  if(TARGET ${program})
    list(APPEND velmora_installed_programs ${program})
  endif()
endforeach()
install(TARGETS ${velmora_installed_programs} RUNTIME DESTINATION ${VELMORA_PROGRAM_DIR})
install(FILES ${VELMORA_DATA_DIR}/helvb.fon DESTINATION ${VELMORA_DATA_INSTALL_DIR})

# The links in bin are made here once, relative, and installed as links. The
# launcher's generic name would clash with other software in bin; its link
# is velmora-launcher (the program keeps its name, its menu and the siblings
# it starts).
set(velmora_link_dir ${CMAKE_BINARY_DIR}/install/bin)
file(MAKE_DIRECTORY ${velmora_link_dir})
set(velmora_link_name_launcher velmora-launcher)
foreach(program ${velmora_installed_programs})
  set(link ${program})
  if(DEFINED velmora_link_name_${program})
    set(link ${velmora_link_name_${program}})
  endif()
  file(RELATIVE_PATH target /${CMAKE_INSTALL_BINDIR} /${VELMORA_PROGRAM_DIR}/${program})
  file(CREATE_LINK ${target} ${velmora_link_dir}/${link} SYMBOLIC)
  install(FILES ${velmora_link_dir}/${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

install(FILES ${VELMORA_DATA_DIR}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${VELMORA_ICON_SIZES})
  install(FILES ${VELMORA_DATA_DIR}/icons/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
endforeach()

# Manual pages, with the version filled in, compressed as Debian keeps them.
set(velmora_man_dir ${CMAKE_BINARY_DIR}/install/man)
set(velmora_man_pages)
foreach(program ${velmora_installed_programs})
  set(page ${program})
  if(DEFINED velmora_link_name_${program})
    set(page ${velmora_link_name_${program}})
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.1 ${velmora_man_dir}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${velmora_man_dir}/${page}.1.gz
                     COMMAND gzip -9nkf ${velmora_man_dir}/${page}.1
                     DEPENDS ${velmora_man_dir}/${page}.1
                     COMMENT "Compressing the manual page of ${page}")
  list(APPEND velmora_man_pages ${velmora_man_dir}/${page}.1.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${velmora_man_pages})
install(FILES ${velmora_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# One copyright file: the project's licence and the fonts' notices.
set(velmora_copyright ${CMAKE_BINARY_DIR}/install/copyright)
set(velmora_copyright_text)
foreach(part ${CMAKE_SOURCE_DIR}/LICENSE ${VELMORA_DATA_DIR}/LICENSE-cp437-fonts.txt
             ${VELMORA_DATA_DIR}/LICENSE-helvb.txt)
  file(READ ${part} text)
  string(APPEND velmora_copyright_text "${text}\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${part})
endforeach()
file(WRITE ${velmora_copyright} "${velmora_copyright_text}")
install(FILES ${velmora_copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The record of this install for the uninstall: every file put down and every
# directory created, DESTDIR included. CMake's own manifest will not do, as
# making a package overwrites it with the package's paths; a package's
# staging leaves this record alone.
install(CODE [[
  if(NOT "$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
    set(record)
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      string(APPEND record "file $ENV{DESTDIR}${file}\n")
    endforeach()
    # Installing again over an install keeps what the first one created.
    set(record_path "${CMAKE_CURRENT_LIST_DIR}/velmora_installed.txt")
    if(EXISTS "${record_path}")
      file(STRINGS "${record_path}" earlier REGEX "^directory ")
      list(TRANSFORM earlier REPLACE "^directory " "")
      list(APPEND velmora_created_dirs ${earlier})
    endif()
    list(REMOVE_DUPLICATES velmora_created_dirs)
    foreach(directory IN LISTS velmora_created_dirs)
      string(APPEND record "directory ${directory}\n")
    endforeach()
    file(WRITE "${record_path}" "${record}")
  endif()
]])
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORD=${CMAKE_BINARY_DIR}/velmora_installed.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The velmora developers <velmora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plot relations in two variables by the sign of f(x, y)")
set(CPACK_PACKAGE_DESCRIPTION "velmora shades the plane by the sign of an expression f(x, y), typed in
algebraic or RPN notation: a checkerboard where f > 0, sparse dots where
f <= 0, so that the curve f = 0 is the edge between them. It has a zoomable
view, axes, a grid, relation files and PCX pictures. The package also holds
its text-mode menu, launcher, and the command-line evaluator velmora-calc.")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
