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

# The layer table (cmake/layers.txt), read once: its folder patterns as
# regular expressions, and what each stands on, in the table's order.
set(KALIP_LAYER_FOLDERS "")
set(KALIP_LAYER_RULES "")
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/layers.txt kalip_layer_rows REGEX "^[^#]")
foreach(row IN LISTS kalip_layer_rows)
  string(STRIP "${row}" row)
  if(row STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(POP_FRONT fields folder)
  string(REPLACE "*" ".*" folder "^${folder}$")
  list(JOIN fields "," rule)
  list(APPEND KALIP_LAYER_FOLDERS "${folder}")
  list(APPEND KALIP_LAYER_RULES "${rule}")
endforeach()

# What `folder` stands on, as in the table: a list of folder patterns, "*"
# for a free folder, empty for none.
function(kalip_layer_rule folder out)
  list(LENGTH KALIP_LAYER_FOLDERS n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    list(GET KALIP_LAYER_FOLDERS ${i} pattern)
    if(folder MATCHES "${pattern}")
      list(GET KALIP_LAYER_RULES ${i} rule)
      string(REPLACE "," ";" rule "${rule}")
      if(rule STREQUAL "-")
        set(rule "")
      endif()
      set(${out} "${rule}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${folder}: no row of cmake/layers.txt matches this folder")
endfunction()

# A library of the project: its sources, all in one folder (without
# sources, a library of headers in the folder of the CMakeLists.txt that
# declares it). It links the libraries of the folders its folder stands on,
# by the layer table; LINKS names libraries from outside the project and
# those declared before it in its own folder, or, for a free folder, its
# links.
# Headers are included by their path from the project's root.
function(kalip_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  set(folder "")
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(dir ${source} DIRECTORY)
    get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    if(folder STREQUAL "")
      set(folder ${dir})
    elseif(NOT folder STREQUAL dir)
      message(FATAL_ERROR "${name}: its sources are in ${folder} and ${dir}, not one folder")
    endif()
  endforeach()
  if(folder STREQUAL "")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()

  kalip_layer_rule(${folder} rule)
  set(links ${arg_LINKS})
  if(NOT rule STREQUAL "*")
    # Another library of the same folder may be named; the layers below come
    # from the table.
    string(MAKE_C_IDENTIFIER "${folder}" key)
    get_property(same_folder GLOBAL PROPERTY KALIP_LIBRARIES_IN_${key})
    foreach(link IN LISTS arg_LINKS)
      if(link MATCHES "^kalip_" AND NOT link IN_LIST same_folder)
        message(FATAL_ERROR "${name} in ${folder}: LINKS names ${link}; the project's libraries "
          "of other folders are linked from the folders ${folder} stands on in cmake/layers.txt")
      endif()
    endforeach()
    get_property(known GLOBAL PROPERTY KALIP_LIBRARY_FOLDERS)
    foreach(pattern IN LISTS rule)
      string(REPLACE "*" ".*" regex "^${pattern}$")
      set(found FALSE)
      foreach(below IN LISTS known)
        if(below MATCHES "${regex}")
          string(MAKE_C_IDENTIFIER "${below}" key)
          get_property(targets GLOBAL PROPERTY KALIP_LIBRARIES_IN_${key})
          list(APPEND links ${targets})
          set(found TRUE)
        endif()
      endforeach()
      if(NOT found)
        message(FATAL_ERROR "${name} in ${folder} stands on ${pattern}, which has no library "
          "declared before it: the layers are declared from the bottom up")
      endif()
    endforeach()
  endif()

  if(arg_SOURCES)
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${links} PRIVATE kalip_options)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${links})
  endif()
  string(MAKE_C_IDENTIFIER "${folder}" key)
  get_property(known GLOBAL PROPERTY KALIP_LIBRARY_FOLDERS)
  if(NOT folder IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY KALIP_LIBRARY_FOLDERS ${folder})
  endif()
  set_property(GLOBAL APPEND PROPERTY KALIP_LIBRARIES_IN_${key} ${name})
endfunction()

# The libraries declared in `folder` (terminal/posix: kalip_posix).
function(kalip_libraries_in folder out)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  get_property(targets GLOBAL PROPERTY KALIP_LIBRARIES_IN_${key})
  if(NOT targets)
    message(FATAL_ERROR "${folder} declares no library")
  endif()
  set(${out} ${targets} PARENT_SCOPE)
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

# Every test of the build tree has a label (tools/check-labels): a stage's
# test preset takes its tests by label, and a test with none would run in
# no stage of a tree that several stages share.
function(kalip_labels_test)
  add_test(NAME Labels.EveryTestHasOne COMMAND sh ${PROJECT_SOURCE_DIR}/tools/check-labels
    ${PROJECT_BINARY_DIR})
  set_tests_properties(Labels.EveryTestHasOne PROPERTIES LABELS "unit;fuzz")
endfunction()
