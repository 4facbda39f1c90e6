# Two ways to install:
#
#  * `cmake --install build [--prefix P]` (and the Debian package) installs the
#    program for the system: P/lib/orvalis/ holds the executable, its print
#    module and "Guida.pdf", P/bin/orvalis points at it, and the desktop entry, icon,
#    AppStream metainfo, manual page and copyright go under P/share. Nothing is
#    written outside P (plus DESTDIR). Such a copy keeps its data in each
#    user's own folder, or in the folder given with --cartella.
#  * `cmake --install build --prefix FOLDER --component portable` lays down a
#    portable program folder: the executable, its print module, "Guida.pdf",
#    LEGGIMI.txt and,
#    only when the folder has none, the password store. Its data stay beside
#    the executable. The tarball (cpack) holds this folder.
if(NOT TARGET Orvalis)
  return()
endif()

set(pkg ${CMAKE_BINARY_DIR}/packaging)
set(ORVALIS_DESKTOP_TEMPLATE ${CMAKE_SOURCE_DIR}/resources/orvalis.desktop.in)
configure_file(cmake/DesktopEntry.cmake.in ${pkg}/DesktopEntry.cmake @ONLY)
foreach(f orvalis.metainfo.xml orvalis.1 orvalis-report.1 copyright changelog LEGGIMI.txt)
  configure_file(packaging/${f} ${pkg}/${f} @ONLY)
endforeach()
file(CREATE_LINK ../lib/orvalis/Orvalis ${pkg}/orvalis SYMBOLIC)
file(CREATE_LINK ../lib/orvalis/orvalis-report ${pkg}/orvalis-report SYMBOLIC)
# Debian wants manual page and changelog compressed, without a time stamp.
foreach(f orvalis.1 orvalis-report.1 changelog)
  add_custom_command(OUTPUT ${pkg}/${f}.gz
    COMMAND gzip -9nc ${pkg}/${f} > ${pkg}/${f}.gz
    DEPENDS ${pkg}/${f} VERBATIM)
endforeach()
add_custom_target(orvalis_packaging ALL DEPENDS ${pkg}/orvalis.1.gz ${pkg}/orvalis-report.1.gz ${pkg}/changelog.gz)

# --- for the system -------------------------------------------------------
# The print module is opened, not run: no execute bits.
set(orvalis_module_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS Orvalis orvalis-report RUNTIME DESTINATION lib/orvalis COMPONENT installed)
install(TARGETS orvalis_print LIBRARY DESTINATION lib/orvalis/plugins COMPONENT installed
        PERMISSIONS ${orvalis_module_permissions})
install(FILES ${ORVALIS_PROGRAM_DIR}/Guida.pdf DESTINATION lib/orvalis COMPONENT installed)
install(FILES ${pkg}/orvalis ${pkg}/orvalis-report DESTINATION bin COMPONENT installed)
install(SCRIPT ${pkg}/DesktopEntry.cmake COMPONENT installed)
install(FILES resources/orvalis.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT installed)
install(FILES ${pkg}/orvalis.metainfo.xml DESTINATION share/metainfo COMPONENT installed)
install(FILES ${pkg}/orvalis.1.gz ${pkg}/orvalis-report.1.gz DESTINATION share/man/man1 COMPONENT installed)
install(FILES ${pkg}/copyright ${pkg}/changelog.gz DESTINATION share/doc/orvalis COMPONENT installed)

# --- the portable folder --------------------------------------------------
install(TARGETS Orvalis orvalis-report RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS orvalis_print LIBRARY DESTINATION plugins COMPONENT portable EXCLUDE_FROM_ALL
        PERMISSIONS ${orvalis_module_permissions})
install(FILES ${ORVALIS_PROGRAM_DIR}/Guida.pdf ${pkg}/LEGGIMI.txt DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(CODE "
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  if(NOT EXISTS \"\${folder}/unins000.dll\")
    message(STATUS \"Installing: \${folder}/unins000.dll\")
    execute_process(COMMAND \"$<TARGET_FILE:orvalis_make_store>\" \"\${folder}/unins000.dll\" RESULT_VARIABLE rc)
    if(rc)
      message(FATAL_ERROR \"cannot lay down the password store\")
    endif()
  else()
    message(STATUS \"Kept: \${folder}/unins000.dll\")
  endif()
" COMPONENT portable EXCLUDE_FROM_ALL)

# --- packages: `cpack` makes the tarball, `cpack -G DEB` the Debian package --
set(CPACK_PACKAGE_NAME "Orvalis")
set(CPACK_PACKAGE_VENDOR "Orvalis")
set(CPACK_PACKAGE_CONTACT "Orvalis <${ORVALIS_MAKER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rilevazione delle presenze dei dipendenti")
set(CPACK_PACKAGE_DESCRIPTION "Orvalis registra quando i dipendenti di una piccola azienda entrano al
lavoro ed escono. L'amministratore tiene le schede dei dipendenti, stampa
per ciascuno una scheda con la password personale di 14 cifre, e consulta,
stampa ed esporta le presenze; i dipendenti usano soltanto la schermata di
registrazione.

Schede, presenze ed esportazioni stanno in semplici file nella cartella
dell'utente, oppure in una cartella scelta con l'opzione --cartella, che
più postazioni possono condividere.")
set(CPACK_GENERATOR "TGZ")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL portable)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_PORTABLE_FILE_NAME "Orvalis-${PROJECT_VERSION}-Linux")
set(CPACK_PACKAGE_FILE_NAME "Orvalis-${PROJECT_VERSION}-Linux")
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)

set(CPACK_DEBIAN_PACKAGE_NAME "orvalis")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORVALIS_MAKER_WEB}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found by name, not linked: the faces the windows fall back on, libzint, opened
# on the first card printed, and Qt's own translations: without them the buttons
# of every message box and the file and print dialogs are in English.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation, ${ZINT_PACKAGE}, qt6-translations-l10n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackPerGenerator.cmake)
include(CPack)

add_test(NAME install_portable_folder
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_BINARY_DIR}/install-check
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckInstall.cmake)
add_test(NAME install_for_the_system
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_BINARY_DIR}/install-check-system
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckSystemInstall.cmake)
