# Fails when a source file below one of ROOTS (separated by ",") opens, reads, writes or copies
# a file itself instead of through the file routines of src/util/ (the regular-file reader with
# its size cap, the link-refusing output opener, the output folder held open): those routines
# are where a FIFO, a device, a planted link or an oversized file is refused, so every file
# must pass through them. Files below EXEMPT (a folder, relative to a root) are the routines.
#
#   cmake -DROOTS=src,python -DEXEMPT=util -P check_file_door.cmake

cmake_minimum_required(VERSION 3.22)

string(REPLACE "," ";" roots "${ROOTS}")
# What opens a file: the C and C++ streams, the system calls, Qt's file classes and the writers
# and savers that take a file name, and the standard library's copies.
set(patterns
    "std::[io]?fstream" "[^a-z_]fopen[ ]*\\(" "[^a-z_]freopen[ ]*\\(" "::open[ ]*\\(" "[^a-z_]openat2?[ ]*\\("
    "[^a-z_]creat[ ]*\\(" "QFile[ (>]" "QSaveFile" "QPdfWriter [A-Za-z_]+\\(QString" "\\.save\\(QString"
    "filesystem::copy" "fs::copy" "[^a-z_]dlopen[ ]*\\(")
list(JOIN patterns "|" any)

set(violations "")
foreach(root IN LISTS roots)
  get_filename_component(root "${root}" ABSOLUTE)
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    if(DEFINED EXEMPT AND file MATCHES "^${EXEMPT}/")
      continue()
    endif()
    file(STRINGS "${root}/${file}" lines REGEX "${any}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line MATCHES "^//")
        continue()  # a comment that names a call
      endif()
      get_filename_component(rootName "${root}" NAME)
      string(APPEND violations "\n  ${rootName}/${file}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Files opened outside the file routines of src/util/ (use util/file_safety.h, "
                      "util/textfile.h or util/output_folder.h):${violations}")
endif()
