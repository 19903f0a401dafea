# cmake -DSOURCE_DIR=... -DOUTPUT=... [-DID=...] -P BuildId.cmake
# Writes OUTPUT with the build identifier that replays carry: ID when given
# (a package build names its version), else the source's git commit
# ("-dirty" with uncommitted changes), or "unknown" outside a git tree. The
# file is rewritten only when the identifier changes, so a build without a
# new commit recompiles nothing.
if(ID)
  set(id "${ID}")
  set(status 0)
else()
  execute_process(
    COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
    OUTPUT_VARIABLE id
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status
    ERROR_QUIET)
endif()
if(NOT status EQUAL 0 OR id STREQUAL "")
  set(id "unknown")
endif()
set(content "#define DORVANE_BUILD_ID \"dorvane-${id}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
