# Stages the R source package for `R CMD build`: the package of r/vostrel with the engine's
# sources, its generated version header, the JSON library's headers and two example models
# copied in, and a Makevars that compiles them, so that the tarball installs on a machine with
# R, Rcpp and a compiler only. Run by the target vostrel_r_tarball (r/CMakeLists.txt):
#   cmake -DSOURCE_DIR=... -DSTAGE_DIR=... -DVERSION=X.Y.Z -DSOURCES_FILE=... -DJSON_INCLUDE_DIR=...
#         -DLANDSCAPE_SOURCES_FILE=... -DWITHOUT_GDAL_SOURCE=... -DEXAMPLES="a.mp;b.mp" -P stage.cmake
# The landscape call needs GDAL: the package's configure compiles its sources where gdal-config
# is found, else the stand-in that refuses the call, saying why.
foreach(var SOURCE_DIR STAGE_DIR VERSION SOURCES_FILE LANDSCAPE_SOURCES_FILE WITHOUT_GDAL_SOURCE JSON_INCLUDE_DIR
            EXAMPLES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage.cmake needs -D${var}=...")
  endif()
endforeach()

set(package ${STAGE_DIR}/vostrel)
set(core ${package}/src/core)
file(REMOVE_RECURSE ${package})
file(COPY ${SOURCE_DIR}/r/vostrel DESTINATION ${STAGE_DIR}
     PATTERN "*.o" EXCLUDE PATTERN "*.so" EXCLUDE)

# The package's own sources, then the engine's (the list r/CMakeLists.txt chose), which keep
# their paths below src/; the headers of every engine folder come with them.
file(GLOB own_sources RELATIVE ${package}/src ${package}/src/*.cpp)
string(REGEX REPLACE "\\.cpp" ".o" objects "${own_sources}")
set(folders "")
# Copies the sources into core/ and appends their objects to the list `out`.
function(stage_sources out)
  set(list ${${out}})
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${SOURCE_DIR}/src ${source})
    get_filename_component(folder ${relative} DIRECTORY)
    file(COPY ${source} DESTINATION ${core}/${folder})
    list(APPEND folders ${folder})
    string(REGEX REPLACE "\\.cpp$" ".o" object "core/${relative}")
    list(APPEND list ${object})
  endforeach()
  set(${out} ${list} PARENT_SCOPE)
  set(folders ${folders} PARENT_SCOPE)
endfunction()
file(STRINGS ${SOURCES_FILE} sources)
stage_sources(objects ${sources})
file(STRINGS ${LANDSCAPE_SOURCES_FILE} landscape_sources)
set(with_gdal "")
stage_sources(with_gdal ${landscape_sources})
set(without_gdal "")
stage_sources(without_gdal ${WITHOUT_GDAL_SOURCE})
list(REMOVE_DUPLICATES folders)
foreach(folder ${folders})
  file(GLOB headers ${SOURCE_DIR}/src/${folder}/*.h)
  file(COPY ${headers} DESTINATION ${core}/${folder})
endforeach()
file(COPY ${SOURCE_DIR}/include/ DESTINATION ${core}/include)
file(COPY ${JSON_INCLUDE_DIR}/nlohmann DESTINATION ${core}/third_party)
# R's checks refuse pragmas that silence compiler diagnostics; the library's silence warnings
# that neither R's flags nor ours turn on, so its copy goes without them.
file(GLOB_RECURSE json_headers ${core}/third_party/nlohmann/*.hpp)
foreach(header ${json_headers})
  file(READ ${header} text)
  string(REGEX REPLACE "#[ \t]*pragma[ \t]+(GCC|clang)[ \t]+diagnostic[ \t]+ignored[^\n]*" "" text "${text}")
  file(WRITE ${header} "${text}")
endforeach()

string(REPLACE "." ";" parts ${VERSION})
list(GET parts 0 PROJECT_VERSION_MAJOR)
list(GET parts 1 PROJECT_VERSION_MINOR)
list(GET parts 2 PROJECT_VERSION_PATCH)
set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE_DIR}/src/util/version.h.in ${core}/generated/util/version.h @ONLY)

list(JOIN objects " \\\n  " OBJECTS)
list(JOIN with_gdal " \\\n  " WITH_GDAL_OBJECTS)
list(JOIN without_gdal " \\\n  " WITHOUT_GDAL_OBJECTS)
# R's configure makes src/Makevars of src/Makevars.in.
file(REMOVE ${package}/src/Makevars)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Makevars.in ${package}/src/Makevars.in @ONLY)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/configure ${CMAKE_CURRENT_LIST_DIR}/cleanup DESTINATION ${package}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/COPYRIGHTS DESTINATION ${package}/inst)
file(COPY ${EXAMPLES} DESTINATION ${package}/inst/examples)

# The package's version is the program's; the bundled library's notice is named.
file(READ ${package}/DESCRIPTION description)
string(REGEX REPLACE "\nVersion: [^\n]*" "\nVersion: ${VERSION}" description "${description}")
string(APPEND description "Copyright: Vostrel developers; the bundled JSON library: see inst/COPYRIGHTS\n")
file(WRITE ${package}/DESCRIPTION "${description}")
