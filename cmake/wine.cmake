# The Windows build's programs run under Wine in a prefix of the build's own.
# ctest makes it, if need be, as it starts, before it lists the tests (two
# Wine processes starting on a prefix that does not exist yet may fail), and
# starts Wine's server to stay up between the tests instead of starting for
# each one; the fixture `wine` stops it after the last test.
set(KALIP_WINE_ENV WINEPREFIX=${PROJECT_BINARY_DIR}/wine WINEDEBUG=-all)
set(KALIP_WINE ${CMAKE_CROSSCOMPILING_EMULATOR})
set(CMAKE_CROSSCOMPILING_EMULATOR env ${KALIP_WINE_ENV} ${KALIP_WINE})
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_start.cmake.in ${PROJECT_BINARY_DIR}/wine_start.cmake @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
  ${PROJECT_BINARY_DIR}/wine_start.cmake)
add_test(NAME wine_stop COMMAND env ${KALIP_WINE_ENV} wineserver -k)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine LABELS windows)
# Every test of this build needs it.
set(KALIP_TEST_FIXTURES wine)
