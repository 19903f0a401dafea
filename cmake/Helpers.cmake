# dorvane_glob_library(name dir... ) : a static library from every .cpp under the dirs.
function(dorvane_glob_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# dorvane_test(name dir libs...) : one GoogleTest binary from every .cpp in dir.
function(dorvane_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    DORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DORVANE_RUN_DIR="${DORVANE_RUN_DIR}"
    DORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Binaries that open windows set DORVANE_TEST_USES_DISPLAY: their tests
  # take turns on the shared X server (pointer motion in relative mouse mode
  # reaches every window). DORVANE_TEST_PROPERTIES adds test properties
  # (e.g. the fixture a binary's tests need). The label lets a run leave the
  # windowed tests out (ctest -LE display).
  set(properties ENVIRONMENT "SDL_AUDIODRIVER=dummy" ${DORVANE_TEST_PROPERTIES})
  if(DORVANE_TEST_USES_DISPLAY)
    list(APPEND properties RESOURCE_LOCK display LABELS display)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()
