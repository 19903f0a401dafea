# The browser build's C libraries, compiled from Debian's own source packages
# (scripts/web fetches them into DORVANE_WEB_DEPS): the desktop links the
# same libraries as installed packages, so both decode the game's MP3s into
# the same number of samples, rasterise the same glyphs and simplify the
# same meshes. Only what the game uses is built, with the portable C code.
set(DORVANE_WEB_DEPS "" CACHE PATH "Folder of the unpacked Debian sources of mpg123, freetype and meshoptimizer")
file(GLOB mpg123_dir LIST_DIRECTORIES true ${DORVANE_WEB_DEPS}/mpg123-*)
file(GLOB freetype_dir LIST_DIRECTORIES true ${DORVANE_WEB_DEPS}/freetype-*)
file(GLOB meshopt_dir LIST_DIRECTORIES true ${DORVANE_WEB_DEPS}/meshoptimizer-*)
if(NOT IS_DIRECTORY "${mpg123_dir}" OR NOT IS_DIRECTORY "${freetype_dir}" OR NOT IS_DIRECTORY "${meshopt_dir}")
  message(FATAL_ERROR "DORVANE_WEB_DEPS (${DORVANE_WEB_DEPS}) must hold the sources of mpg123, freetype and meshoptimizer: run scripts/web")
endif()

# ---- libmpg123: the generic floating-point decoder, feed reader, gapless.
set(m ${mpg123_dir}/src/libmpg123)
set(mpg123_gen ${CMAKE_BINARY_DIR}/deps/mpg123)
file(STRINGS ${mpg123_dir}/configure.ac api_line REGEX "^API_VERSION=")
string(REGEX REPLACE "^API_VERSION=([0-9]+).*" "\\1" API_VERSION "${api_line}")
set(PACKAGE_VERSION web)
set(INCLUDE_STDLIB_H "#include <stdlib.h>")
set(INCLUDE_SYS_TYPE_H "#include <sys/types.h>")
set(BUILD_NO_LARGENAME 0)
configure_file(${m}/mpg123.h.in ${mpg123_gen}/mpg123.h @ONLY)
foreach(v ACCURATE_ROUNDING GAPLESS IEEE_FLOAT HAVE_STDLIB_H HAVE_STDIO_H HAVE_STRING_H HAVE_STRINGS_H
          HAVE_STDINT_H HAVE_INTTYPES_H HAVE_LIMITS_H HAVE_UNISTD_H HAVE_SYS_TYPES_H HAVE_SYS_STAT_H
          HAVE_DIRENT_H HAVE_STRERROR HAVE_ATOLL HAVE_LOCALE_H HAVE_SETLOCALE FRAME_INDEX USE_NEW_HUFFTABLE
          NO_ICY NO_EQUALIZER NO_MOREINFO NO_8BIT NO_DOWNSAMPLE)
  set(${v} 1)
endforeach()
set(PROJECT_NAME mpg123)
set(PROJECT_VERSION web)
set(WITH_SEEKTABLE 1000)
set(SIZEOF_LONG 4)
set(SIZEOF_OFF_T 8)
set(LFS_ALIAS_BITS 32)
set(LFS_ALIAS_TYPE long)
configure_file(${mpg123_dir}/ports/cmake/src/config.cmake.h.in ${mpg123_gen}/config.h)
add_library(mpg123_web STATIC
  ${m}/parse.c ${m}/frame.c ${m}/format.c ${m}/dct64.c ${m}/id3.c ${m}/optimize.c
  ${m}/readers.c ${m}/tabinit.c ${m}/libmpg123.c ${m}/index.c ${m}/layer1.c ${m}/layer2.c
  ${m}/layer3.c ${m}/ntom.c ${m}/synth.c ${m}/synth_s32.c ${m}/synth_real.c ${m}/stringbuf.c
  ${m}/feature.c ${m}/lfs_alias.c ${mpg123_dir}/src/compat/compat.c ${mpg123_dir}/src/compat/compat_str.c)
target_compile_definitions(mpg123_web PRIVATE OPT_GENERIC REAL_IS_FLOAT)
target_include_directories(mpg123_web PRIVATE ${mpg123_gen} ${m} ${mpg123_dir}/src ${mpg123_dir}/src/compat
  PUBLIC ${mpg123_gen} ${m})
target_compile_options(mpg123_web PRIVATE -w)

# ---- FreeType: TrueType outlines, the smooth rasteriser, no compressed formats.
set(FT_DISABLE_ZLIB ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BZIP2 ON CACHE BOOL "" FORCE)
set(FT_DISABLE_PNG ON CACHE BOOL "" FORCE)
set(FT_DISABLE_HARFBUZZ ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BROTLI ON CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
add_subdirectory(${freetype_dir} ${CMAKE_BINARY_DIR}/deps/freetype EXCLUDE_FROM_ALL)
target_compile_options(freetype PRIVATE -w)

# ---- meshoptimizer: the simplifier behind the levels of detail, nothing else.
add_library(meshoptimizer_web STATIC ${meshopt_dir}/src/simplifier.cpp ${meshopt_dir}/src/allocator.cpp)
target_include_directories(meshoptimizer_web PUBLIC ${meshopt_dir}/src)
target_compile_options(meshoptimizer_web PRIVATE -w)
add_library(meshoptimizer::meshoptimizer ALIAS meshoptimizer_web)

# ---- zlib: the replay file's checksum, nothing else.
file(GLOB zlib_dir LIST_DIRECTORIES true ${DORVANE_WEB_DEPS}/zlib-*)
if(NOT IS_DIRECTORY "${zlib_dir}")
  message(FATAL_ERROR "DORVANE_WEB_DEPS (${DORVANE_WEB_DEPS}) must hold the sources of zlib: run scripts/web")
endif()
add_library(zlib_web STATIC ${zlib_dir}/crc32.c ${zlib_dir}/zutil.c)
target_include_directories(zlib_web PUBLIC ${zlib_dir})
# FreeType carries its own copy of zlib's functions: ours get zlib's prefix.
target_compile_definitions(zlib_web PUBLIC Z_PREFIX)
target_compile_options(zlib_web PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS zlib_web)

# ---- stb_image (libstb-dev): headers only, in their own folder of /usr/include.
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(stb_web INTERFACE)
target_include_directories(stb_web SYSTEM INTERFACE ${STB_INCLUDE_DIR})
