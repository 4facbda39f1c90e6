# `cmake --install build --prefix FOLDER` lays down a portable program folder:
# the executable, "Guida.pdf" and, only when the folder has none, the password
# store. Nothing else goes into it; the data files appear there as the program
# is used. The desktop entry and icon go to the user's (or, as root, the
# system's) menu folders so the program shows up in the desktop's menu.
if(NOT TARGET Orvalis)
  return()
endif()

install(TARGETS Orvalis RUNTIME DESTINATION . COMPONENT program)
install(FILES ${ORVALIS_PROGRAM_DIR}/Guida.pdf DESTINATION . COMPONENT program)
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
" COMPONENT program)

# Desktop entry: written at install time with the folder's real path.
install(CODE "
  if(NOT \"\$ENV{DESTDIR}\" STREQUAL \"\")
    return()
  endif()
  if(\"\$ENV{USER}\" STREQUAL \"root\" OR \"\$ENV{HOME}\" STREQUAL \"\" OR \"\$ENV{HOME}\" STREQUAL \"/root\")
    set(share /usr/local/share)
  elseif(NOT \"\$ENV{XDG_DATA_HOME}\" STREQUAL \"\")
    set(share \"\$ENV{XDG_DATA_HOME}\")
  else()
    set(share \"\$ENV{HOME}/.local/share\")
  endif()
  get_filename_component(folder \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  file(MAKE_DIRECTORY \"\${share}/applications\" \"\${share}/icons/hicolor/scalable/apps\")
  file(COPY_FILE \"${CMAKE_SOURCE_DIR}/resources/orvalis.svg\" \"\${share}/icons/hicolor/scalable/apps/orvalis.svg\")
  file(READ \"${CMAKE_SOURCE_DIR}/resources/orvalis.desktop.in\" entry)
  string(REPLACE \"@FOLDER@\" \"\${folder}\" entry \"\${entry}\")
  file(WRITE \"\${share}/applications/orvalis.desktop\" \"\${entry}\")
  message(STATUS \"Installing: \${share}/applications/orvalis.desktop\")
" COMPONENT desktop)

set(CPACK_PACKAGE_NAME "Orvalis")
set(CPACK_PACKAGE_VENDOR "Orvalis")
set(CPACK_GENERATOR "TGZ")
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_ARCHIVE_PROGRAM_FILE_NAME "Orvalis-${PROJECT_VERSION}-Linux")
set(CPACK_PACKAGE_FILE_NAME "Orvalis-${PROJECT_VERSION}-Linux")
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)

add_test(NAME install_portable_folder
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_BINARY_DIR}/install-check
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckInstall.cmake)
