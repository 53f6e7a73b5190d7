# One static library per subsystem folder, its sources found by glob so that adding a file needs
# no edit here. A folder with no sources yet gives an interface library, so the layering can be
# written down before the code exists.
add_library(sss_all INTERFACE)

function(sss_subsystem name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c
         ${CMAKE_SOURCE_DIR}/${dir}/*.S)
    list(APPEND sources ${found})
  endforeach()
  foreach(skip IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${skip})
  endforeach()
  if(sources)
    add_library(sss_${name} STATIC ${sources})
    target_include_directories(sss_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(sss_${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(sss_${name} INTERFACE)
    target_include_directories(sss_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(sss_${name} INTERFACE ${ARG_LINKS})
  endif()
  target_link_libraries(sss_all INTERFACE sss_${name})
endfunction()
