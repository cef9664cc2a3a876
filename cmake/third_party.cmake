# FreeType, libpng and zlib built as static libraries from Debian's own source
# packages, of the versions the native build links, for builds that cannot use
# the system's libraries: cross builds for Windows (mingw-w64) and WebAssembly
# (Emscripten). The top CMakeLists.txt includes this when MIVO_BUNDLED_THIRD_PARTY
# is ON, which it is by default when cross compiling:
#
#   cmake -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake -DMIVO_TESTS=OFF
#   NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/wasm -DMIVO_TESTS=OFF
#   cmake -S . -B build/bundled -DMIVO_BUNDLED_THIRD_PARTY=ON    (native, to compare)
#
# It provides the imported targets Freetype::Freetype, PNG::PNG and ZLIB::ZLIB,
# and presets the cache variables of find_package(Freetype), find_package(PNG)
# and find_package(ZLIB) so that those find these libraries, not the system's.
# ZLIB::ZLIB is zlib's compression core, without the gz* file functions.
#
# At configure time, scripts/third-party-sources unpacks the sources (apt-get
# source, Debian's patches applied) once into build/third-party/src of the
# source tree, shared by every toolchain; each library is then configured,
# built and installed under <binary dir>/third-party with the same toolchain
# file. Only the first configure of a build folder builds them (20 seconds
# on 15 cores); later ones reuse them unless the source, the toolchain or the flags
# change.
#
# FreeType is built with CMake's defaults but without HarfBuzz, Brotli, bzip2
# and PNG, with our zlib: built so natively, it draws byte for byte what the
# system's FreeType draws, so the cross builds draw the same pictures.
#
# For Emscripten, FreeType is compiled with -msimd128 -msse2 (see below): the
# program then needs a browser with WebAssembly SIMD (all current ones have it).
# MIVO_THIRD_PARTY_C_FLAGS adds C flags to all three (e.g. -pthread for an
# Emscripten build with threads, whose objects must all share the features).
include_guard(GLOBAL)

get_filename_component(mivo_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(MIVO_THIRD_PARTY_SOURCE_DIR ${mivo_root}/build/third-party/src CACHE PATH
  "Where Debian's sources of FreeType, libpng and zlib are unpacked (shared by all builds)")
set(MIVO_THIRD_PARTY_C_FLAGS "" CACHE STRING "C flags for FreeType, libpng and zlib")
set(MIVO_THIRD_PARTY_DIR ${CMAKE_BINARY_DIR}/third-party)
set(MIVO_THIRD_PARTY_PREFIX ${MIVO_THIRD_PARTY_DIR}/install)

execute_process(COMMAND ${mivo_root}/scripts/third-party-sources ${MIVO_THIRD_PARTY_SOURCE_DIR}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scripts/third-party-sources failed (${status}): see its messages above")
endif()
# One line per library: NAME SOURCE-DIR VERSION.
string(REPLACE "\n" ";" listing "${listing}")
foreach(line IN LISTS listing)
  if(line MATCHES "^([a-z]+) ([^ ]+) ([^ ]+)$")
    set(MIVO_${CMAKE_MATCH_1}_SOURCE ${CMAKE_MATCH_2})
    set(MIVO_${CMAKE_MATCH_1}_VERSION ${CMAKE_MATCH_3})
  endif()
endforeach()
foreach(name freetype png zlib)
  if(NOT MIVO_${name}_SOURCE)
    message(FATAL_ERROR "scripts/third-party-sources gave no source folder for ${name}")
  endif()
endforeach()

include(ProcessorCount)
ProcessorCount(mivo_jobs)
if(mivo_jobs EQUAL 0)
  set(mivo_jobs 2)
endif()

# What every library's build shares: this build's toolchain and generator,
# static Release libraries installed into one prefix.
set(mivo_third_party_args -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${MIVO_THIRD_PARTY_PREFIX} -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF)
if(CMAKE_TOOLCHAIN_FILE)
  # A relative toolchain file names one in the build folder or the source tree;
  # the libraries' builds run elsewhere.
  set(mivo_toolchain ${CMAKE_TOOLCHAIN_FILE})
  if(NOT IS_ABSOLUTE ${mivo_toolchain})
    if(EXISTS ${CMAKE_BINARY_DIR}/${mivo_toolchain})
      set(mivo_toolchain ${CMAKE_BINARY_DIR}/${mivo_toolchain})
    else()
      set(mivo_toolchain ${CMAKE_SOURCE_DIR}/${mivo_toolchain})
    endif()
  endif()
  list(APPEND mivo_third_party_args -DCMAKE_TOOLCHAIN_FILE=${mivo_toolchain})
endif()
if(CMAKE_MAKE_PROGRAM)
  list(APPEND mivo_third_party_args -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM})
endif()

# Configures, builds and installs one library unless the same source was
# already built with the same arguments (and nothing it links was rebuilt).
function(mivo_build_third_party name source)
  set(binary ${MIVO_THIRD_PARTY_DIR}/${name})
  set(args -S ${source} -B ${binary} ${mivo_third_party_args} ${ARGN})
  string(SHA256 key "${args}")
  if(NOT mivo_third_party_rebuilt AND EXISTS ${binary}/mivo-built)
    file(READ ${binary}/mivo-built built)
    if(built STREQUAL key)
      return()
    endif()
  endif()
  message(STATUS "Building ${name} from ${source}")
  set(log ${MIVO_THIRD_PARTY_DIR}/${name})
  file(REMOVE_RECURSE ${binary} ${log}-configure.log ${log}-build.log ${log}-install.log)
  execute_process(COMMAND ${CMAKE_COMMAND} ${args} OUTPUT_FILE ${log}-configure.log
    ERROR_FILE ${log}-configure.log RESULT_VARIABLE status)
  if(status EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${binary} --parallel ${mivo_jobs}
      OUTPUT_FILE ${log}-build.log ERROR_FILE ${log}-build.log RESULT_VARIABLE status)
  endif()
  if(status EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${binary}
      OUTPUT_FILE ${log}-install.log ERROR_FILE ${log}-install.log RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Building ${name} failed: see ${log}-*.log")
  endif()
  file(WRITE ${binary}/mivo-built "${key}")
  set(mivo_third_party_rebuilt ON PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${MIVO_THIRD_PARTY_DIR})
set(mivo_zlib_library ${MIVO_THIRD_PARTY_PREFIX}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}z${CMAKE_STATIC_LIBRARY_SUFFIX})
set(mivo_zlib_args -DZLIB_LIBRARY=${mivo_zlib_library} -DZLIB_INCLUDE_DIR=${MIVO_THIRD_PARTY_PREFIX}/include)

mivo_build_third_party(zlib ${mivo_root}/cmake/zlib -DZLIB_SOURCE_DIR=${MIVO_zlib_SOURCE}
  "-DCMAKE_C_FLAGS=${MIVO_THIRD_PARTY_C_FLAGS}")
# Hardware optimisations only speed up reading, which mivo-sheet never does.
mivo_build_third_party(png ${MIVO_png_SOURCE} ${mivo_zlib_args} "-DCMAKE_C_FLAGS=${MIVO_THIRD_PARTY_C_FLAGS}"
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON)
# FreeType flattens curves by one method where SSE2 is (x86-64, and so the
# native build) and by another elsewhere, which moves a few grey levels. wasm
# SIMD gives WebAssembly SSE2, so the browser draws what the native build draws.
set(mivo_freetype_c_flags ${MIVO_THIRD_PARTY_C_FLAGS})
if(EMSCRIPTEN)
  string(APPEND mivo_freetype_c_flags " -msimd128 -msse2")
endif()
mivo_build_third_party(freetype ${MIVO_freetype_SOURCE} ${mivo_zlib_args} "-DCMAKE_C_FLAGS=${mivo_freetype_c_flags}"
  -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)

# The imported targets, and the Find modules' cache variables pointing at them.
set(lib ${MIVO_THIRD_PARTY_PREFIX}/lib/${CMAKE_STATIC_LIBRARY_PREFIX})
set(inc ${MIVO_THIRD_PARTY_PREFIX}/include)
add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${mivo_zlib_library}
  INTERFACE_INCLUDE_DIRECTORIES ${inc})
add_library(PNG::PNG STATIC IMPORTED GLOBAL)
set_target_properties(PNG::PNG PROPERTIES IMPORTED_LOCATION ${lib}png16${CMAKE_STATIC_LIBRARY_SUFFIX}
  INTERFACE_INCLUDE_DIRECTORIES ${inc}/libpng16 INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION ${lib}freetype${CMAKE_STATIC_LIBRARY_SUFFIX}
  INTERFACE_INCLUDE_DIRECTORIES ${inc}/freetype2 INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
foreach(target ZLIB::ZLIB PNG::PNG Freetype::Freetype)
  get_target_property(file ${target} IMPORTED_LOCATION)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${target}: ${file} was not built")
  endif()
endforeach()

set(ZLIB_INCLUDE_DIR ${inc} CACHE PATH "zlib headers (bundled)" FORCE)
set(ZLIB_LIBRARY ${mivo_zlib_library} CACHE FILEPATH "zlib (bundled)" FORCE)
set(PNG_PNG_INCLUDE_DIR ${inc}/libpng16 CACHE PATH "libpng headers (bundled)" FORCE)
set(PNG_LIBRARY ${lib}png16${CMAKE_STATIC_LIBRARY_SUFFIX} CACHE FILEPATH "libpng (bundled)" FORCE)
set(FREETYPE_INCLUDE_DIR_ft2build ${inc}/freetype2 CACHE PATH "FreeType headers (bundled)" FORCE)
set(FREETYPE_INCLUDE_DIR_freetype2 ${inc}/freetype2 CACHE PATH "FreeType headers (bundled)" FORCE)
set(FREETYPE_LIBRARY ${lib}freetype${CMAKE_STATIC_LIBRARY_SUFFIX} CACHE FILEPATH "FreeType (bundled)" FORCE)
message(STATUS "Bundled FreeType ${MIVO_freetype_VERSION}, libpng ${MIVO_png_VERSION}, zlib ${MIVO_zlib_VERSION}")
unset(lib)
unset(inc)
