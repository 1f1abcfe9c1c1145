# The Debian package, built by `cpack --preset release` (amd64) or
# `cpack --preset arm64` from the cross build.
set(KALIP_MAINTAINER "kalip developers <kalip@example.org>" CACHE STRING
  "The package's maintainer: a name and an address in angle brackets")
set(KALIP_DEB_RELEASE 1 CACHE STRING "The Debian revision of the package")

# Debian's own files for the package: its changelog (the upstream one is
# CHANGELOG.md) and the copyright notice, both where dpkg tools look.
execute_process(COMMAND date -u -R -d "${KALIP_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE KALIP_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
set(kalip_deb_dir ${PROJECT_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
  ${kalip_deb_dir}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${kalip_deb_dir}/changelog.Debian.gz
  COMMAND gzip -9 -n -c ${kalip_deb_dir}/changelog.Debian > ${kalip_deb_dir}/changelog.Debian.gz
  DEPENDS ${kalip_deb_dir}/changelog.Debian)
add_custom_target(kalip_deb_changelog ALL DEPENDS ${kalip_deb_dir}/changelog.Debian.gz)
install(FILES ${kalip_deb_dir}/changelog.Debian.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kalip)

# The usual hardening of Debian's programs (the compiler already makes
# position-independent executables); not with the sanitizers, which bring
# their own checks.
if(NOT KALIP_SANITIZE AND NOT KALIP_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_options(kalip_options INTERFACE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  target_link_options(kalip_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalip)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KALIP_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KALIP_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KALIP_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the design of sheet-metal press tools")
# An English paragraph, then the same in Turkish.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A keyboard-driven calculator for the design of press tools (dies) for
sheet metal, made for a vocational-school workshop. It works out the cutting
clearance, cutting and stripping force and punch length of cutting dies, the
bending force, the number of draws, drawing clearance, drawing force,
blank-holder force, drawing speed and blank diameter of drawing dies, the
flanging force, and the neutral-axis radius, developed length, curling force
and curled length of curling dies. It runs on an 80 x 25 colour text screen
in a terminal window, over SSH, in tmux or on the Linux console; its screens
are in Turkish.

Sac metal kalıplarının tasarımı için klavyeyle kullanılan bir hesap
programı: kesme kalıplarında kesme boşluğu, kesme ve sıyırma kuvveti, zımba
boyu; bükme kuvveti; çekme kalıplarında çekme sayısı, çekme boşluğu, çekme
kuvveti, saçı tutma kuvveti, çekme hızı ve ilkel açılım; kenarlama kuvveti;
yuvarlama kalıplarında tarafsız eksen radüsü, açılım boyu, yuvarlama kuvveti
ve yuvarlamaya giren boy. 80 x 25 renkli metin ekranında, Türkçe çalışır.")

# Dependencies from the libraries the program links. A cross-built program's
# libraries come from Debian's cross packages, whose shlibs files name the
# arm64 packages with an architecture (libc6:arm64): cmake/cross_shlibdeps.cmake runs
# dpkg-shlibdeps for the target and drops the qualifier.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/cpack_project.cmake CONTENT "
set(KALIP_BINARY \"$<TARGET_FILE:kalip>\")
set(KALIP_LIBDIR \"${CMAKE_FIND_ROOT_PATH}/lib\")
set(KALIP_DEB_ARCH \"${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/cross_shlibdeps.cmake\")
")
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_project.cmake)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/deb_needs.cmake)
endif()

include(CPack)
