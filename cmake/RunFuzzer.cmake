# Runs one fuzz target as CTest does (cmake -P): every committed regression input once, then a
# fuzzing run of a fixed length from a fixed seed over the seeds, in a fresh corpus each time, so
# that the same sources always give the same result. The regression inputs are left out of the
# fuzzing: many of them are large on purpose, and would make every mutation slow.
# Variables: FUZZER (program), SEEDS (folder), REGRESSIONS (folder, may be missing), WORK (scratch
# folder), RUNS (inputs to try), OPTIONS (libFuzzer options, a list).
foreach(var FUZZER SEEDS REGRESSIONS WORK RUNS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunFuzzer.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
set(inputs "${SEEDS}")

if(IS_DIRECTORY "${REGRESSIONS}")
    file(GLOB regressions LIST_DIRECTORIES false "${REGRESSIONS}/*")
    if(regressions)
        list(LENGTH regressions count)
        message(STATUS "Replaying ${count} regression inputs of ${REGRESSIONS}")
        execute_process(COMMAND "${FUZZER}" ${OPTIONS} "-artifact_prefix=${WORK}/" ${regressions}
                        RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "A regression input of ${REGRESSIONS} fails again (exit ${result}).")
        endif()
    endif()
endif()

# A fixed seed is not enough for the same run each time: libFuzzer also takes features from the
# values of compared pointers and the addresses of called functions, which move with address
# space randomisation, and it rereads its corpus folder once a second. So the run is made without
# either, where the system lets a process turn the randomisation off.
set(same_addresses)
execute_process(COMMAND setarch -R true RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
    set(same_addresses setarch -R)
else()
    message(STATUS "Address space randomisation stays on (setarch -R fails): the run may differ from others")
endif()

execute_process(COMMAND ${same_addresses} "${FUZZER}" ${OPTIONS} -seed=1 -runs=${RUNS} -reload=0
                        "-artifact_prefix=${WORK}/" "${WORK}/corpus" ${inputs}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Fuzzing found an input that fails (exit ${result}); it is in ${WORK}/. "
                        "Keep it in ${REGRESSIONS}/ with its mend.")
endif()
