# Fails when a source file of SOURCE_DIR includes a header of a folder above its own in
# LAYERS (the folders from the bottom up, separated by ","). A folder may include its own
# headers and those of every folder below it, so the include graph of the folders has no
# cycle. EXCEPTIONS ("file>header,...") lists includes that are allowed for the time being.
# FOLDERS ("layer/sub,...") names the subfolders of the layers that are split into them: every
# file of such a layer must lie in one of its subfolders, which may include each other.
#
#   cmake -DSOURCE_DIR=src -DLAYERS=util,config,... [-DFOLDERS=engine/run,...] [-DEXCEPTIONS=...]
#         -P check_include_layers.cmake

cmake_minimum_required(VERSION 3.22)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
string(REPLACE "," ";" layers "${LAYERS}")
string(REPLACE "," ";" exceptions "${EXCEPTIONS}")
string(REPLACE "," ";" folders "${FOLDERS}")
foreach(folder IN LISTS folders)
  string(REGEX MATCH "^[^/]+" layer "${folder}")
  list(APPEND folders_${layer} "${folder}")
endforeach()
set(rank 0)
foreach(layer IN LISTS layers)
  set(rank_${layer} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
set(violations "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" from "${file}")
  if(NOT DEFINED rank_${from})
    continue()  # files beside the folders (none today) belong to no layer
  endif()
  if(DEFINED folders_${from})
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder IN_LIST folders_${from})
      string(REPLACE ";" ", " known "${folders_${from}}")
      string(APPEND violations "\n  ${file} lies outside the subfolders of ${from} (${known})")
    endif()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" to "${header}")
    if(NOT DEFINED rank_${to} OR NOT rank_${to} GREATER rank_${from})
      continue()
    endif()
    if("${file}>${header}" IN_LIST exceptions)
      continue()
    endif()
    string(APPEND violations "\n  ${file} includes \"${header}\": ${from} is below ${to}")
  endforeach()
endforeach()

if(violations)
  string(REPLACE ";" " < " order "${layers}")
  message(FATAL_ERROR "Includes that point up the layers (${order}), or files outside their layer's subfolders:${violations}")
endif()
