# sh_add_gtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [PREFIX <text>]
#              [PROPERTIES <test properties...>])
# One GoogleTest executable; every test case in it becomes a CTest test, its name led by PREFIX
# (so `ctest -R <module>` finds a module's tests). CMake 3.25's discovery splits a list of labels
# into separate arguments, so give one label per executable.
function(sh_add_gtest name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main sh_options)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE SH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${ARG_PREFIX}"
    PROPERTIES LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
endfunction()
