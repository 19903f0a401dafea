# cmake -DCHANGELOG=<debian/changelog> -DVERSION=<project version> -P changelog_version.cmake
# Fails unless the newest changelog entry packages VERSION: "dorvane (VERSION-N) ...".
file(STRINGS "${CHANGELOG}" lines LIMIT_COUNT 1)
if(NOT lines MATCHES "^dorvane \\(([^)]+)\\) ")
  message(FATAL_ERROR "the first line of ${CHANGELOG} is not a changelog entry of dorvane: ${lines}")
endif()
set(packaged "${CMAKE_MATCH_1}")
# An epoch (N:) and the Debian revision (-N) are the packaging's own.
string(REGEX REPLACE "^[0-9]+:" "" upstream "${packaged}")
string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
if(NOT upstream STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog packages ${packaged}, but the project's version (CMakeLists.txt) is ${VERSION}: "
                      "add a changelog entry for ${VERSION}")
endif()
message(STATUS "debian/changelog packages ${packaged} of ${VERSION}")
