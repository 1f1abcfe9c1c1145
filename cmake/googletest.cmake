# GoogleTest from Debian's sources (libgtest-dev puts them in
# /usr/src/googletest), built here by this build's compiler: the native, the
# cross and the browser builds all take it the same way, with nothing built
# or installed beforehand.
set(KALIP_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${KALIP_GOOGLETEST_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${KALIP_GOOGLETEST_DIR}: "
    "install libgtest-dev, or configure with -DBUILD_TESTING=OFF")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# Nothing of it goes into an install or a package.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(EMSCRIPTEN)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${KALIP_GOOGLETEST_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)
