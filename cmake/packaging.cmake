# The Debian packages: `cpack -G DEB` in the build folder (or `./dev.sh package`) makes one
# package per kind of user from the install components:
#   vostrel           (cli)      the headless program (batch runs, tools), example models, the
#                                user guide, the manual page, the README, the header and example
#                                of user density-dependence libraries; no Qt
#   vostrel-desktop   (desktop)  the desktop program vostrel-desktop with its menu entry, icon and
#                                MIME type; `vostrel` starts it when a window is asked for
#   vostrel-mpi       (mpi)      batch runs over the ranks of an MPI job
#   python3-vostrel   (python)   the Python module
#   r-cran-vostrel    (r)        the R package, installed from the R source package with
#                                Debian's R and Rcpp (r/CMakeLists.txt, target vostrel_r_deb)
# Each holds its copyright file (machine-readable) and changelog in /usr/share/doc/PACKAGE.
# Dependencies on libraries are computed from the binaries (dpkg-shlibdeps). The MIME and
# desktop databases are refreshed by the triggers of the packages that own them, so no package
# needs maintainer scripts and removing one leaves nothing behind.

set(VOSTREL_DEB_VERSION ${PROJECT_VERSION})

if(TARGET vostrel-mpi)
  install(TARGETS vostrel-mpi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT mpi)
endif()

# Writing a user library: the header, and the example library with its model. The model looks
# for the library beside itself, and users copy the examples folder to work in: the library
# itself lies beside the model (a link into /usr/lib would point nowhere from a copy, which
# `cp -r` makes of a relative link).
install(FILES include/vostrel_user_dd.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT cli)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vostrel/examples COMPONENT cli
        PATTERN "CMakeLists.txt" EXCLUDE PATTERN "__pycache__" EXCLUDE)
install(TARGETS ricker_dd LIBRARY DESTINATION ${CMAKE_INSTALL_DATADIR}/vostrel/examples/user_dd COMPONENT cli)

# The manual pages of vostrel-desktop and vostrel-mpi: the guide's manual page build writes them
# beside vostrel(1) (docs/conf.py); each goes into its program's package, compressed as Debian
# installs manual pages.
if(TARGET docs)
  foreach(page desktop mpi)
    if(TARGET vostrel-${page})
      install(CODE "
        set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")
        file(MAKE_DIRECTORY \"\${dir}\")
        execute_process(COMMAND gzip -9 -n -c \"${PROJECT_BINARY_DIR}/docs/man/vostrel-${page}.1\"
                        OUTPUT_FILE \"\${dir}/vostrel-${page}.1.gz\" RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
          message(FATAL_ERROR \"no manual page vostrel-${page}.1: build the target docs\")
        endif()"
        COMPONENT ${page})
    endif()
  endforeach()
endif()

# The packages of this build, by component.
set(VOSTREL_DEB_COMPONENTS cli)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME vostrel)
if(VOSTREL_GUI)
  list(APPEND VOSTREL_DEB_COMPONENTS desktop)
  set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME vostrel-desktop)
endif()
if(TARGET vostrel-mpi)
  list(APPEND VOSTREL_DEB_COMPONENTS mpi)
  set(CPACK_DEBIAN_MPI_PACKAGE_NAME vostrel-mpi)
endif()
if(TARGET vostrel_python)
  list(APPEND VOSTREL_DEB_COMPONENTS python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-vostrel)
endif()
if(TARGET vostrel_r_deb)
  list(APPEND VOSTREL_DEB_COMPONENTS r)
  set(CPACK_DEBIAN_R_PACKAGE_NAME r-cran-vostrel)
endif()

# Every package: its copyright file and changelog. The main package also holds the README, the
# only documentation of the command line, Python and R beside the guide.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
execute_process(COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/debian/changelog.gz)
# The R package's shared object also holds the JSON headers its source package bundles: its
# copyright file adds their paragraph (r/source-package/COPYRIGHTS, from "Files:" on) before
# the stand-alone licence paragraph.
file(READ ${PROJECT_SOURCE_DIR}/cmake/debian/copyright copyright)
file(READ ${PROJECT_SOURCE_DIR}/r/source-package/COPYRIGHTS bundled)
string(REGEX REPLACE "^.*\n(Files: )" "\\1" bundled "${bundled}")
string(REPLACE "\n\nLicense: GPL-3\n" "\n\n${bundled}\nLicense: GPL-3\n" copyright "${copyright}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/r/copyright CONTENT "${copyright}")
foreach(component ${VOSTREL_DEB_COMPONENTS})
  string(TOUPPER ${component} upper)
  set(copyright ${PROJECT_SOURCE_DIR}/cmake/debian/copyright)
  if(component STREQUAL r)
    set(copyright ${PROJECT_BINARY_DIR}/debian/r/copyright)
  endif()
  install(FILES ${copyright} ${PROJECT_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT cli)
install(FILES NEWS.rst DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME NEWS COMPONENT cli)

# CPack (and `make install`) would otherwise build everything, tests and benchmarks too, before
# installing; `./dev.sh package` builds this target instead: what the packages hold, and no
# test or benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(packaged)
foreach(target vostrel vostrel-landscape vostrel-desktop vostrel-mpi vostrel_python vostrel_r_deb ricker_dd docs)
  if(TARGET ${target})
    add_dependencies(packaged ${target})
  endif()
endforeach()

set(CPACK_PACKAGE_NAME vostrel)
set(CPACK_PACKAGE_VENDOR "Tessaly")
set(CPACK_PACKAGE_VERSION ${VOSTREL_DEB_VERSION})
set(VOSTREL_DEB_ABOUT "Vostrel describes a species in several habitat patches (stages, stage
matrices with standard deviations, density dependence, catastrophes,
dispersal, correlation, sex structure, harvest and translocation), runs
Monte-Carlo simulations, and reports risks of extinction, decline and
explosion.")
# The first line is the synopsis (CPack adds no summary of its own while
# CPACK_PACKAGE_DESCRIPTION_SUMMARY keeps its default); CPack indents the rest.
set(CPACK_DEBIAN_CLI_DESCRIPTION "stage-structured metapopulation viability analysis
${VOSTREL_DEB_ABOUT}

This package holds the command-line program: batch runs
(vostrel MODEL.mp -RUN=YES) and tools (vostrel --help), without a
display or Qt. It also holds the user guide, the manual page, example
models, and the header and an example for user density-dependence
libraries. The desktop program is in vostrel-desktop.")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "metapopulation viability analysis - desktop program
${VOSTREL_DEB_ABOUT}

This package holds the desktop program (Qt 6) with its menu entry and
the file type of models. The command vostrel starts it when no batch
run or tool is asked for.")
set(CPACK_DEBIAN_MPI_DESCRIPTION "metapopulation viability analysis - MPI batch runs
${VOSTREL_DEB_ABOUT}

This package holds vostrel-mpi, which spreads the models of a batch
over the ranks of an MPI job (Open MPI).")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "metapopulation viability analysis - Python 3 module
${VOSTREL_DEB_ABOUT}

This package holds the Python 3 module vostrel: read and change models,
run simulations and read their results as NumPy arrays.")

set(CPACK_DEBIAN_R_DESCRIPTION "GNU R package for metapopulation viability analysis
${VOSTREL_DEB_ABOUT}

This package holds the R package vostrel: read and change models, run
simulations, eigen analyses, sweeps and sensitivity studies, and read
their results as data frames. Two example models come with it, in the
package's folder examples.")

# The guide's scripts become links to Debian's libjs-sphinxdoc where it ships them unchanged
# (debian/link_sphinx_scripts.cmake), which Debian's Sphinx depends on: the guide's package
# depends on it from the version on (Debian's Sphinx version X.Y, as dh_sphinxdoc declares it).
set(VOSTREL_SPHINXDOC_DIR /usr/share/javascript/sphinxdoc/1.0)
if(TARGET docs AND IS_DIRECTORY ${VOSTREL_SPHINXDOC_DIR})
  execute_process(COMMAND dpkg-query -W -f=\${Version} libjs-sphinxdoc OUTPUT_VARIABLE sphinxdoc_version
                  RESULT_VARIABLE sphinxdoc_missing ERROR_QUIET)
  if(sphinxdoc_missing EQUAL 0 AND sphinxdoc_version MATCHES "^([0-9]+:)?([0-9]+\\.[0-9]+)")
    set(CPACK_VOSTREL_SPHINXDOC_DIR ${VOSTREL_SPHINXDOC_DIR})
    list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/link_sphinx_scripts.cmake)
    set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "libjs-sphinxdoc (>= ${CMAKE_MATCH_2})")
  endif()
endif()

set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "vostrel (= ${VOSTREL_DEB_VERSION})")
# Toolbar icons from the desktop's icon theme; without a desktop, from Adwaita's full-colour set.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "adwaita-icon-theme")
set(CPACK_DEBIAN_MPI_PACKAGE_DEPENDS "openmpi-bin")
if(TARGET vostrel_python)
  # The module is built for one Python version (its file name says which).
  math(EXPR python_next "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), \
python3 (<< ${Python_VERSION_MAJOR}.${python_next}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # Tables as data frames, plots and charts saved as PNG: optional, the module says what to
  # install when asked.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-pandas, python3-matplotlib, python3-cairosvg")
endif()
if(TARGET vostrel_r_deb)
  # r/CMakeLists.txt: the R it was built with, its interface (r-api-X) and Rcpp.
  set(CPACK_DEBIAN_R_PACKAGE_DEPENDS "${VOSTREL_R_DEB_DEPENDS}")
  set(CPACK_DEBIAN_R_PACKAGE_SECTION gnu-r)
  # The shared object links R's own library, which lies outside the library path and comes
  # without dependency information: dpkg-shlibdeps finds it there and leaves the dependency on
  # R to the field above, as Debian's R packages do.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/lib/R/lib)
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/check_r_package.cmake)
endif()

set(VOSTREL_MAINTAINER "Vostrel developers <vostrel@tessaly.invalid>" CACHE STRING
    "The maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${VOSTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOSTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${VOSTREL_DEB_COMPONENTS})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# Only what the install rules name: no test or benchmark files.
set(CPACK_STRIP_FILES ON)

include(CPack)
