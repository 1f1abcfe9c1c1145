# The tests of the Windows build run under Wine in the build's prefix
# (cmake/emulator.cmake). ctest makes it, if need be, as it starts, before
# it lists the tests (two Wine processes starting on a prefix that does not
# exist yet may fail), and starts Wine's server to stay up between the tests
# instead of starting for each one; the fixture `wine` stops it after the
# last test.
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_start.cmake.in ${PROJECT_BINARY_DIR}/wine_start.cmake @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
  ${PROJECT_BINARY_DIR}/wine_start.cmake)
# A test may have stopped it already (the installer's restarts it).
add_test(NAME wine_stop COMMAND env ${KALIP_WINE_ENV} sh -c "wineserver -k 2>/dev/null; exit 0")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine LABELS windows)
# Every test of this build needs it.
set(KALIP_TEST_FIXTURES wine)
