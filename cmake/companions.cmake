# The companion programs each have a folder of their own below src/,
# tests/ and fuzz/; a folder is built when it holds a CMakeLists.txt.
set(MIVO_COMPANIONS prep sheet route)

function(add_companion_subdirectories)
  foreach(companion ${MIVO_COMPANIONS})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${companion}/CMakeLists.txt)
      add_subdirectory(${companion})
    endif()
  endforeach()
endfunction()
