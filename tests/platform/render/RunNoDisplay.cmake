# Without a display the game says to use --headless and exits with 1.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    --unset=SDL_VIDEODRIVER ${FURROW} --data-dir ${DATA}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 1)
    message(FATAL_ERROR "expected exit code 1, got ${code}\n${out}${err}")
endif()
if(NOT err MATCHES "no display.*--headless")
    message(FATAL_ERROR "expected a message naming --headless, got:\n${err}")
endif()
