# Run by cpack for a cross build: the package's Depends from dpkg-shlibdeps
# on the target's binary, in the names the packages have on the target.
include(${CMAKE_CURRENT_LIST_DIR}/deb_needs.cmake)
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(work ${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps)
file(MAKE_DIRECTORY ${work}/debian)
file(WRITE ${work}/debian/control "Source: kalip\n\nPackage: kalip\nArchitecture: any\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${KALIP_DEB_ARCH}
    dpkg-shlibdeps -O -l${KALIP_LIBDIR} ${KALIP_BINARY}
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps for ${KALIP_DEB_ARCH} failed: ${err}")
endif()
# Debian's cross packages name the target's packages "libc6:arm64" in their
# shlibs files and themselves ("libgcc-s1-arm64-cross") in their symbols files.
string(REPLACE ":${KALIP_DEB_ARCH}" "" depends "${CMAKE_MATCH_1}")
string(REPLACE "-${KALIP_DEB_ARCH}-cross" "" depends "${depends}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
message(STATUS "Depends (${KALIP_DEB_ARCH}): ${depends}")
