# The function-length check must not pass everything: on a small tree it
# names the one function over the limit, and passes one just at the limit,
# a long class, a long table and a long test.
#   cmake -DCHECK=<CheckFunctionLength.cmake> -DSCRATCH=<folder> -P CheckFunctionLengthFinds.cmake
file(REMOVE_RECURSE ${SCRATCH})
# body(<lines> <indent> <out>): that many lines of one function, braces
# included, at the indent, with a nested block and an "} else {" inside.
function(body lines indent out)
    set(text "${indent}{\n${indent}    if (a[0] > 0) {\n${indent}    } else {\n")
    math(EXPR filler "${lines} - 7")
    foreach(i RANGE 1 ${filler})
        string(APPEND text "${indent}    a[${i}] = ${i};\n")
    endforeach()
    string(APPEND text "${indent}    }\n${indent}    {\n${indent}    }\n${indent}}\n")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

body(151 "" long)
body(150 "" limit)
body(151 "    " member)
body(200 "" longTest)
set(rows "")
foreach(i RANGE 1 200)
    string(APPEND rows "    {${i}, 0},\n")
endforeach()
file(WRITE ${SCRATCH}/core/Long.cpp "int a[200];\n\nvoid at_the_limit()\n${limit}\nvoid too_long()\n${long}")
file(WRITE ${SCRATCH}/core/Long.h "class Long\n{\npublic:\n    void inline_member()\n${member}};\n")
file(WRITE ${SCRATCH}/ui/Table.cpp "const int kTable[][2] =\n{\n${rows}};\nclass Big\n{\n${rows}};\n")
file(WRITE ${SCRATCH}/core/tests/LongTest.cpp "void long_test()\n${longTest}")

set(expected
    "core/Long.cpp:156: 151 lines (over 150): void too_long()"
    "core/Long.h:5: 151 lines (over 150): void inline_member()")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SCRATCH} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
if(result EQUAL 0)
    message(FATAL_ERROR "The function-length check passed a function over the limit:\n${output}")
endif()
foreach(fault IN LISTS expected)
    string(FIND "${flat}" "${fault}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The function-length check missed: ${fault}\nIt said:\n${output}")
    endif()
endforeach()
string(REGEX MATCHALL ": [0-9]+ lines" reported "${flat}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
    message(FATAL_ERROR "The function-length check reported more than the long functions:\n${output}")
endif()
