# Runs the game twice on a script, each time on a fresh data folder, and fails unless the two
# outputs are the same byte for byte: a headless run is a pure function of its inputs.
#   FURROW  the game binary   SCRIPT  the script   DATA  a folder for the two data folders
foreach(run 1 2)
    file(REMOVE_RECURSE ${DATA}/${run})
    execute_process(COMMAND ${FURROW} --headless --data-dir ${DATA}/${run} --script ${SCRIPT}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "run ${run}: exit code ${code}\n${out}${err}")
    endif()
    set(output${run} "${out}--- standard error ---\n${err}")
endforeach()
if(NOT output1 STREQUAL output2)
    file(WRITE ${DATA}/1.txt "${output1}")
    file(WRITE ${DATA}/2.txt "${output2}")
    message(FATAL_ERROR "the two runs differ: see ${DATA}/1.txt and ${DATA}/2.txt")
endif()
message(STATUS "the two runs gave the same output")
