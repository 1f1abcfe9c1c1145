# Compiler settings every target of the project takes through kalip_options:
# the language level, warnings, exact floating point and the sanitizers.
add_library(kalip_options INTERFACE)
target_compile_features(kalip_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

target_compile_options(kalip_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wconversion -Wno-sign-conversion
  # The formulas rely on exact IEEE arithmetic in the extended format.
  -fno-fast-math -ffp-contract=off)
if(KALIP_WERROR)
  target_compile_options(kalip_options INTERFACE -Werror)
endif()

# The sanitizers, here and nowhere else. The fuzz build instruments every
# target for coverage as well; its fuzz targets add the libFuzzer driver.
set(KALIP_SANITIZER_FLAGS "")
if(KALIP_SANITIZE OR KALIP_FUZZ)
  set(KALIP_SANITIZER_FLAGS -fsanitize=address,undefined)
  target_compile_options(kalip_options INTERFACE ${KALIP_SANITIZER_FLAGS}
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kalip_options INTERFACE ${KALIP_SANITIZER_FLAGS})
endif()
if(KALIP_FUZZ)
  target_compile_options(kalip_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# A library of the project: its sources, the libraries it builds on.
# Headers are included by their path from the project's root.
function(kalip_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE kalip_options)
endfunction()

# A GoogleTest executable of one layer's tests, registered with CTest under
# the label `unit`, each test with the fixtures every test of the build
# needs (KALIP_TEST_FIXTURES: Wine's server in the Windows build). The
# browser build runs the layers' tests as one program (web/).
function(kalip_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  if(EMSCRIPTEN)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINKS} kalip_options GTest::gtest GTest::gtest_main)
  kalip_discover_tests(${name} unit)
endfunction()

# Registers a GoogleTest program's tests with a label.
function(kalip_discover_tests target label)
  set(fixtures "")
  if(KALIP_TEST_FIXTURES)
    set(fixtures FIXTURES_REQUIRED "${KALIP_TEST_FIXTURES}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 ${ARGN}
    PROPERTIES TIMEOUT 300 LABELS ${label} ${fixtures})
endfunction()
