# Compiles one-line files with a library's include directories: GOOD must build, BAD (a header
# that exists in the source tree, of a library it may not use) must fail as not found.
# cmake -DCXX=... -DINCLUDES=a|b -DSOURCE=<root> -DWORK=<dir> -DGOOD=x/Y.h -DBAD=z/W.h -P
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir ${includes})
    list(APPEND flags -I${dir})
endforeach()
if(NOT EXISTS ${SOURCE}/${BAD})
    message(FATAL_ERROR "${BAD} is not in the source tree; the case proves nothing")
endif()
file(MAKE_DIRECTORY ${WORK})

file(WRITE ${WORK}/good.cpp "#include \"${GOOD}\"\n")
execute_process(COMMAND ${CXX} ${flags} ${WORK}/good.cpp RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "including ${GOOD} should build:\n${err}")
endif()

file(WRITE ${WORK}/bad.cpp "#include \"${BAD}\"\n")
execute_process(COMMAND ${CXX} ${flags} ${WORK}/bad.cpp RESULT_VARIABLE code ERROR_VARIABLE err)
if(code EQUAL 0)
    message(FATAL_ERROR "including ${BAD} built; the layering lets it through")
endif()
string(FIND "${err}" "${BAD}: No such file or directory" at)
if(at EQUAL -1)
    message(FATAL_ERROR "including ${BAD} failed for another reason:\n${err}")
endif()
