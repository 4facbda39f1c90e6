# orvalis_layer(name DEPS ...): a static library from every .cpp/.h/.qrc in the
# current folder and its subfolders, so adding a window needs no CMake edit
# (tools/ and the print module, printmodule/, are targets of their own).
function(orvalis_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/(tools|printmodule)/")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(orvalis_${name} STATIC ${srcs})
    target_include_directories(orvalis_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(orvalis_${name} PUBLIC ${L_DEPS})
  else()
    add_library(orvalis_${name} INTERFACE)
    target_include_directories(orvalis_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(orvalis_${name} INTERFACE ${L_DEPS})
  endif()
endfunction()
