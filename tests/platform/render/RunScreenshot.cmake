# Runs the game under a virtual X display to a screenshot, then checks it.
#   -DFURROW= -DXVFB_RUN= -DCHECK= -DDATA= -DPNG= -DAT= [-DSCRIPT=] [-DCHECKS=a|b|c]
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(args --data-dir ${DATA} --screenshot ${PNG} --at ${AT})
if(SCRIPT)
    list(APPEND args --script ${SCRIPT})
endif()
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${FURROW} ${args}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "furrow exited with ${code}\n${out}\n${err}")
endif()
string(REPLACE "|" ";" checks "${CHECKS}")
execute_process(COMMAND ${CHECK} ${PNG} ${checks} RESULT_VARIABLE code OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the screenshot check failed")
endif()
