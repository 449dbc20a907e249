# A batch on 1 and 3 ranks of an MPI job saves the same model as a batch in one process.
#   cmake -DVOSTREL=... -DVOSTREL_MPI=... -DMPIEXEC=... -DMODEL=... -DWORK=... -P mpi_run_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home")
set(ENV{HOME} "${WORK}/home")
set(ENV{LC_ALL} "C")

function(saved_results name out)
  file(STRINGS "${WORK}/${name}" lines)
  list(FILTER lines EXCLUDE REGEX "^Simulation results ")  # its date and time
  if(NOT lines MATCHES "Stochastic|replications")
    message(FATAL_ERROR "${name} holds no results")
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

file(COPY_FILE "${MODEL}" "${WORK}/single.mp")
execute_process(COMMAND "${VOSTREL}" "${WORK}/single.mp" -RUN=YES -RAN=97531 -THREADS=1 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the single-process batch failed (${rc})")
endif()
saved_results(single.mp expected)

foreach(ranks 1 3)
  file(COPY_FILE "${MODEL}" "${WORK}/ranks${ranks}.mp")
  execute_process(COMMAND "${MPIEXEC}" --oversubscribe -n ${ranks} "${VOSTREL_MPI}" "${WORK}/ranks${ranks}.mp"
                          -RUN=YES -RAN=97531 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the batch on ${ranks} ranks failed (${rc}):\n${out}")
  endif()
  saved_results(ranks${ranks}.mp got)
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "the model saved by ${ranks} ranks differs from the single-process one")
  endif()
endforeach()
