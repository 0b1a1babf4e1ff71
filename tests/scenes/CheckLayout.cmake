# Runs the layout check and tests its exit code and output.
#   CHECK   the furrow-check-layout binary   PATCH   a layout patch (optional)
#   CODE    exit code expected               OUTPUT  regular expression the output must match
set(args)
if(PATCH)
    set(args --patch ${PATCH})
endif()
execute_process(COMMAND ${CHECK} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT code STREQUAL CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${CODE}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${OUTPUT}")
    message(FATAL_ERROR "output does not match '${OUTPUT}':\n${out}${err}")
endif()
message("${out}${err}")
