# Fails when the module imports a symbol matching FORBIDDEN, or exports one
# matching HIDDEN (optional): the copies of shared modules an add-on
# carries must bind to themselves, never to the libraries' exported ones,
# and stay inside the add-on.
#   cmake -DNM=<nm> -DMODULE=<file> -DFORBIDDEN=<regex> [-DHIDDEN=<regex>]
#         -P CheckModuleImports.cmake
function(matching_symbols side regex out)
    execute_process(COMMAND ${NM} -D --${side}-only ${MODULE}
        OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NM} failed on ${MODULE}")
    endif()
    string(REGEX MATCHALL "[^\n]*(${regex})[^\n]*" found "${symbols}")
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

matching_symbols(undefined "${FORBIDDEN}" imported)
if(imported)
    message(FATAL_ERROR "${MODULE} imports what it should carry itself:\n${imported}")
endif()
if(HIDDEN)
    matching_symbols(defined "${HIDDEN}" exported)
    if(exported)
        message(FATAL_ERROR "${MODULE} exports the copies it carries:\n${exported}")
    endif()
endif()
