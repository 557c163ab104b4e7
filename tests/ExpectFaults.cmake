# expect_faults(<check> <tree> <line regex> <faults...>)
# Runs the check script <check> on <tree> and fails unless the check fails
# and reports exactly the given faults: each of them, and no more lines
# matching <line regex> than there are faults. Shared by the tests that
# show the source checks can fail.
function(expect_faults check tree line_regex)
    set(expected ${ARGN})
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${check}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # The message is wrapped at word breaks; compare it unwrapped.
    string(REGEX REPLACE "[ \n]+" " " flat "${output}")
    if(result EQUAL 0)
        message(FATAL_ERROR "${check} passed a tree with planted faults:\n${output}")
    endif()
    foreach(fault IN LISTS expected)
        string(FIND "${flat}" "${fault}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${check} missed: ${fault}\nIt said:\n${output}")
        endif()
    endforeach()
    string(REGEX MATCHALL "${line_regex}" reported "${flat}")
    list(LENGTH reported count)
    list(LENGTH expected wanted)
    if(NOT count EQUAL wanted)
        message(FATAL_ERROR "${check} reported more than the planted faults:\n${output}")
    endif()
endfunction()
