# Run as a script: every file of a subsystem includes only its own headers and those of the
# subsystems it links (cmake/Subsystems.cmake), and only the platform folder includes a system
# library's header, so a lower layer can never reach up.
#   cmake -DSOURCE_DIR=DIR -DLAYERS=layers.cmake -P cmake/CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
include(${LAYERS})

# The folder a project header lives in names its owner.
foreach(layer IN LISTS layers)
  foreach(dir IN LISTS ${layer}_dirs)
    set(owner_of_${dir} ${layer})
  endforeach()
endforeach()

# The libraries the platform layer wraps; above it the game sees only the platform's own types.
set(wrapped_headers "SDL[^/]*\\.h|jpeglib\\.h|jerror\\.h|vorbis/|ogg/|libopenmpt/|mpg123\\.h|X11/")

set(faults "")
foreach(layer IN LISTS layers)
  set(allowed ${layer} ${${layer}_below})
  foreach(dir IN LISTS ${layer}_dirs)
    file(GLOB files ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.c)
    foreach(file IN LISTS files)
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
      foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*\"(([^\"]+)/[^/\"]+)\"")
          set(header ${CMAKE_MATCH_1})
          set(folder src/${CMAKE_MATCH_2})
          if(DEFINED owner_of_${folder})
            set(owner ${owner_of_${folder}})
            if(NOT owner IN_LIST allowed)
              string(APPEND faults "${shown} includes ${header}: ${layer} does not link ${owner}\n")
            endif()
          endif()
        elseif(NOT dir MATCHES "^src/platform(/|$)" AND line MATCHES "#[ \t]*include[ \t]*<(${wrapped_headers})")
          string(APPEND faults "${shown} includes <${CMAKE_MATCH_1}...>, which only src/platform may\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layering:\n${faults}")
endif()
message(STATUS "Every include points down the layers")
