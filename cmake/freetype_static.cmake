# FreeType for mivo-prep, which links statically: the system's FreeType
# is named with its static dependencies (pkg-config --static), so that
# -static finds libfreetype.a and what it needs; elsewhere (cross builds,
# their FreeType bundled, or a build that does not link statically) it is
# Freetype::Freetype.
include_guard(GLOBAL)
find_package(Freetype REQUIRED)
add_library(mivo_freetype_for_static INTERFACE)
if(MIVO_STATIC AND NOT MIVO_BUNDLED_THIRD_PARTY)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MIVO_FREETYPE_STATIC REQUIRED freetype2)
  target_include_directories(mivo_freetype_for_static INTERFACE ${MIVO_FREETYPE_STATIC_STATIC_INCLUDE_DIRS})
  target_link_directories(mivo_freetype_for_static INTERFACE ${MIVO_FREETYPE_STATIC_STATIC_LIBRARY_DIRS})
  target_link_libraries(mivo_freetype_for_static INTERFACE ${MIVO_FREETYPE_STATIC_STATIC_LIBRARIES})
else()
  target_link_libraries(mivo_freetype_for_static INTERFACE Freetype::Freetype)
endif()
