# Fails when the module imports a symbol matching FORBIDDEN: the copies of
# shared modules a tool carries must bind to themselves, never to the
# libraries' exported ones.
#   cmake -DNM=<nm> -DMODULE=<file> -DFORBIDDEN=<regex> -P CheckModuleImports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE}
    OUTPUT_VARIABLE imports RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]*(${FORBIDDEN})[^\n]*" found "${imports}")
if(found)
    message(FATAL_ERROR "${MODULE} imports what it should carry itself:\n${found}")
endif()
