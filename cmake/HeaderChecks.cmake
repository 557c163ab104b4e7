# tovo_check_headers(<name> HEADERS <files...> LIKE <targets...>)
# Compiles every header on its own, in a translation unit that includes
# nothing else, so a header that leans on what its includer happened to
# include first breaks the build; the unit includes it twice, so a header
# without a guard breaks it too. The object library <name> compiles them
# with the include folders, definitions and dependencies of the LIKE
# targets (the libraries the headers belong to); it is part of the
# ordinary build only (see tests/CMakeLists.txt).
function(tovo_check_headers name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIKE" ${ARGN})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/header-checks/${name})
    set(units)
    foreach(header IN LISTS ARG_HEADERS)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
        string(MAKE_C_IDENTIFIER "${relative}" unit)
        # Written only when it changes, so a new configure rebuilds nothing.
        file(CONFIGURE OUTPUT ${folder}/${unit}.cpp
             CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
        list(APPEND units ${folder}/${unit}.cpp)
    endforeach()
    add_library(${name} OBJECT ${units})
    foreach(like IN LISTS ARG_LIKE)
        target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${like},INCLUDE_DIRECTORIES>)
        target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${like},COMPILE_DEFINITIONS>)
        get_target_property(libraries ${like} LINK_LIBRARIES)
        if(libraries)
            target_link_libraries(${name} PRIVATE ${libraries})
        endif()
    endforeach()
    # Only the parse matters; no code of these units is ever used.
    target_compile_options(${name} PRIVATE -O0 -g0)
endfunction()
