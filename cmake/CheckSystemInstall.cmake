# Test: `cmake --install` for the system puts everything under the prefix
# (inside DESTDIR), and the desktop entry's Exec line survives a prefix with a
# blank and a per cent sign.
#   cmake -DBUILD=<build dir> -DOUT=<scratch> -P CheckSystemInstall.cmake
file(REMOVE_RECURSE "${OUT}")
set(prefix "/opt/O 100%")
set(ENV{DESTDIR} "${OUT}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "install failed")
endif()
file(GLOB_RECURSE laid LIST_DIRECTORIES false RELATIVE "${OUT}" "${OUT}/*")
list(SORT laid)
set(expected
  "opt/O 100%/bin/orvalis"
  "opt/O 100%/bin/orvalis-report"
  "opt/O 100%/lib/orvalis/Guida.pdf"
  "opt/O 100%/lib/orvalis/Orvalis"
  "opt/O 100%/lib/orvalis/orvalis-report"
  "opt/O 100%/lib/orvalis/plugins/orvalis-print.so"
  "opt/O 100%/share/applications/orvalis.desktop"
  "opt/O 100%/share/doc/orvalis/changelog.gz"
  "opt/O 100%/share/doc/orvalis/copyright"
  "opt/O 100%/share/icons/hicolor/scalable/apps/orvalis.svg"
  "opt/O 100%/share/man/man1/orvalis-report.1.gz"
  "opt/O 100%/share/man/man1/orvalis.1.gz"
  "opt/O 100%/share/metainfo/orvalis.metainfo.xml")
if(NOT laid STREQUAL expected)
  message(FATAL_ERROR "unexpected install:\n${laid}")
endif()
set(root "${OUT}${prefix}")
file(READ_SYMLINK "${root}/bin/orvalis" link)
if(NOT link STREQUAL "../lib/orvalis/Orvalis")
  message(FATAL_ERROR "bin/orvalis points at ${link}")
endif()
file(STRINGS "${root}/share/applications/orvalis.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"/opt/O 100%%/bin/orvalis\"")
  message(FATAL_ERROR "desktop entry: ${exec}")
endif()
find_program(validate desktop-file-validate)
if(validate)
  execute_process(COMMAND ${validate} "${root}/share/applications/orvalis.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
file(REMOVE_RECURSE "${OUT}")
