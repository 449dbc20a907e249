# The Debian package: `cpack -G DEB` in the build folder (or `./dev.sh package`) makes
# vostrel_VERSION_ARCH.deb from the install rules: the program (and the MPI program when it is
# built), with the desktop program its menu entry, icon, MIME type of model files and the user
# guide, the header and example of user density-dependence libraries, and the example models.
# The package's dependencies are computed from the libraries the binaries link
# (dpkg-shlibdeps). The MIME and desktop databases are refreshed by the triggers of the
# packages that own them (shared-mime-info, desktop-file-utils), so the package needs no
# maintainer scripts and removing it leaves nothing behind.

if(TARGET vostrel-mpi)
  install(TARGETS vostrel-mpi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Writing a user library: the header, and the example library with its model. The built
# example lies beside the model, where the model looks for it.
install(FILES include/vostrel_user_dd.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vostrel/examples
        PATTERN "CMakeLists.txt" EXCLUDE PATTERN "__pycache__" EXCLUDE)
install(TARGETS ricker_dd LIBRARY DESTINATION ${CMAKE_INSTALL_DATADIR}/vostrel/examples/user_dd)

set(CPACK_PACKAGE_NAME vostrel)
set(CPACK_PACKAGE_VENDOR "Tessaly")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stage-structured metapopulation viability analysis")
# CPack puts the summary first and indents every line of the description itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vostrel describes a species in several habitat patches (stages, stage matrices
with standard deviations, density dependence, catastrophes, dispersal,
correlation, sex structure, harvest and translocation), runs Monte-Carlo
simulations, and reports risks of extinction, decline and explosion.

The package holds the desktop program, the headless batch and tool program
(vostrel MODEL.mp -RUN=YES, vostrel --help), the user guide, example models,
and the header and an example for user density-dependence libraries.")
set(VOSTREL_MAINTAINER "Vostrel developers <vostrel@tessaly.invalid>" CACHE STRING
    "The maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${VOSTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOSTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# Only what the install rules name: no test or benchmark files.
set(CPACK_STRIP_FILES ON)

include(CPack)
