# Helpers shared by every folder's CMakeLists.txt.

# telvana_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable in build/tests/, registered with ctest test by test.
function(telvana_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Shared test helpers are included from the top: "tests/support/xvfb.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TELVANA_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TELVANA_TEST_DIR="${CMAKE_BINARY_DIR}/tests"
    TELVANA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# telvana_add_gtest_dir(PREFIX LIBS lib1 lib2)
# Every *_test.cpp in the calling folder becomes its own test executable
# PREFIX_<stem>, so one broken test file never stops the others from building.
function(telvana_add_gtest_dir prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    telvana_add_gtest(${prefix}_${stem} SOURCES ${src} LIBS ${ARG_LIBS})
  endforeach()
endfunction()
