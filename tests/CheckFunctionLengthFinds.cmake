# The function-length check must not pass everything: on a small tree it
# names the functions over the limit (in a class, at the left edge, with
# "{" on the header line), and passes one just at the limit,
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
string(REGEX REPLACE "^{\n" "" sameLine "${long}")
file(WRITE ${SCRATCH}/core/SameLine.cpp "int a[2];\nauto f = [](int x) {\n    return x;\n};\nstatic void same_line(int a) {\n${sameLine}")
file(WRITE ${SCRATCH}/core/Long.h "class Long\n{\npublic:\n    void inline_member()\n${member}};\n")
file(WRITE ${SCRATCH}/ui/Table.cpp "const int kTable[][2] =\n{\n${rows}};\nclass Big\n{\n${rows}};\n")
file(WRITE ${SCRATCH}/core/tests/LongTest.cpp "void long_test()\n${longTest}")

set(expected
    "core/Long.cpp:156: 151 lines (over 150): void too_long()"
    "core/Long.h:5: 151 lines (over 150): void inline_member()"
    "core/SameLine.cpp:5: 151 lines (over 150): static void same_line(int a) {")

include(${CMAKE_CURRENT_LIST_DIR}/ExpectFaults.cmake)
expect_faults(${CHECK} ${SCRATCH} ": [0-9]+ lines" ${expected})
