# scripts/uninstall removes every file of an install and the game's own
# folders, and tells where the high scores stay.
#
# cmake -DSOURCE_DIR=<repo> -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -P uninstall.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" --component game
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
# The script reads <build>/install_manifest.txt: a build folder of its own
# holds this install's list, so the real build's list is not touched.
file(MAKE_DIRECTORY "${WORK_DIR}/build")
file(COPY_FILE "${BUILD_DIR}/install_manifest_game.txt" "${WORK_DIR}/build/install_manifest.txt")
file(STRINGS "${WORK_DIR}/build/install_manifest.txt" files)
list(LENGTH files count)
if(count LESS 80)
  message(FATAL_ERROR "the install listed only ${count} files")
endif()
file(WRITE "${prefix}/share/icons/hicolor/other.png" "not ours")

execute_process(COMMAND env "DORVANE_BUILD_DIR=${WORK_DIR}/build" bash "${SOURCE_DIR}/scripts/uninstall"
                OUTPUT_VARIABLE said ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scripts/uninstall failed (${result}): ${said}${errors}")
endif()
foreach(f IN LISTS files)
  if(EXISTS "${f}")
    message(FATAL_ERROR "still there: ${f}")
  endif()
endforeach()
foreach(d share/dorvane share/doc/dorvane)
  if(EXISTS "${prefix}/${d}")
    message(FATAL_ERROR "the folder ${d} is left")
  endif()
endforeach()
if(NOT EXISTS "${prefix}/share/icons/hicolor/other.png")
  message(FATAL_ERROR "a file the install did not put there was removed")
endif()
if(NOT said MATCHES "removed ${count} files" OR NOT said MATCHES "dorvane/savedata.dat")
  message(FATAL_ERROR "unexpected report: ${said}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
