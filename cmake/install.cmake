# Who the package says it comes from, and where the project lives: settings
# of the package build (make package MAINTAINER=... HOMEPAGE=...). The
# AppStream id is the homepage's domain reversed.
set(VELMORA_MAINTAINER "The Velmora developers <velmora@example.org>" CACHE STRING
    "Maintainer of the Debian package, NAME <EMAIL>")
set(VELMORA_HOMEPAGE "https://velmora.example.org/" CACHE STRING "The project's home page")
set(VELMORA_APPSTREAM_ID "org.example.velmora" CACHE STRING "The AppStream component id")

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
    ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_DATADIR}/mime/packages
    ${CMAKE_INSTALL_DATADIR}/lintian/overrides ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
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

# The desktop entry opens a relation file given to it (%f) and claims the
# relation file's MIME type; the AppStream metainfo describes the program for
# software centres.
install(FILES ${VELMORA_DATA_DIR}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELMORA_DATA_DIR}/velmora-relation.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME velmora.xml)
set(velmora_metainfo ${CMAKE_BINARY_DIR}/install/${VELMORA_APPSTREAM_ID}.metainfo.xml)
configure_file(${VELMORA_DATA_DIR}/velmora.metainfo.xml.in ${velmora_metainfo} @ONLY)
install(FILES ${velmora_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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

# The copyright file in Debian's machine-readable form, one stanza for each
# of our files under other terms (the fonts), and the changelog, compressed
# as Debian keeps it.
set(velmora_copyright ${CMAKE_BINARY_DIR}/install/copyright)
configure_file(${VELMORA_DATA_DIR}/copyright.in ${velmora_copyright} @ONLY)
install(FILES ${velmora_copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(velmora_changelog ${CMAKE_BINARY_DIR}/install/changelog)
configure_file(${VELMORA_DATA_DIR}/changelog.in ${velmora_changelog} @ONLY)
add_custom_command(OUTPUT ${velmora_changelog}.gz
                   COMMAND gzip -9nkf ${velmora_changelog}
                   DEPENDS ${velmora_changelog}
                   COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${velmora_changelog}.gz)
install(FILES ${velmora_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# lintian's notes on the spellings the programs keep from the original.
install(FILES ${VELMORA_DATA_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME velmora)

# In the package, the programs lose their symbols and the compiler's notes
# (.comment, .note), which only make the package larger and its contents
# depend on the build machine.
install(CODE "set(velmora_strip \"${CMAKE_STRIP}\")
set(velmora_program_dir \"${VELMORA_PROGRAM_DIR}\")
set(velmora_installed_programs \"${velmora_installed_programs}\")")
install(CODE [[
  if("$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
    foreach(program IN LISTS velmora_installed_programs)
      execute_process(COMMAND ${velmora_strip} --strip-unneeded --remove-section=.comment
                              --remove-section=.note
                              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${velmora_program_dir}/${program}"
                      RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR "strip failed on ${program}")
      endif()
    endforeach()
  endif()
]])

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
set(CPACK_PACKAGE_CONTACT ${VELMORA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELMORA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMORA_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plot relations in two variables by the sign of f(x, y)")
set(CPACK_PACKAGE_DESCRIPTION "velmora shades the plane by the sign of an expression f(x, y), typed in
algebraic or RPN notation: a checkerboard where f > 0, sparse dots where
f <= 0, so that the curve f = 0 is the edge between them. It has a zoomable
view, axes, a grid, relation files and PCX pictures. The package also holds
its text-mode menu, velmora-launcher, the command-line evaluator
velmora-calc and velmora-render, which draws a relation into a PNG or PCX
picture of any size.")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped above, with the sections CPack's strip would keep.
set(CPACK_STRIP_FILES OFF)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_installed_size.cmake)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
