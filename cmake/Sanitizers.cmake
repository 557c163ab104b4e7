# Sanitizer builds: TOVO_SANITIZE=address,undefined or thread, with clang.
#
# Every executable of the build (tests, build-time tools, the application)
# carries the sanitizer options and the suppressions of third-party code
# from platform/sanitizers/ compiled in, so that a build-time tool, the test
# discovery and a test run by hand behave as CTest does, with no environment
# to remember. Options given in the environment still add to them.

# Shared objects link with --no-undefined so that a missing import fails the
# build, not the load. clang keeps the sanitizer runtime in the executable
# only, which leaves the objects' calls into it undefined at their link.
set(TOVO_NO_UNDEFINED_LINK_OPTION -Wl,--no-undefined)

if(NOT TOVO_SANITIZE)
    return()
endif()

set(TOVO_NO_UNDEFINED_LINK_OPTION "")
add_compile_options(-fsanitize=${TOVO_SANITIZE} -fno-omit-frame-pointer)
add_link_options(-fsanitize=${TOVO_SANITIZE})
if(TOVO_SANITIZE MATCHES "undefined")
    # Undefined behaviour stops the program at the first report, so that no
    # test passes with a report scrolled away in its output.
    add_compile_options(-fno-sanitize-recover=undefined)
endif()

set(sanitizerFolder ${PROJECT_SOURCE_DIR}/platform/sanitizers)
file(READ ${sanitizerFolder}/lsan.supp TOVO_LSAN_SUPPRESSIONS)
file(READ ${sanitizerFolder}/tsan.supp TOVO_TSAN_SUPPRESSIONS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${sanitizerFolder}/lsan.supp ${sanitizerFolder}/tsan.supp)
configure_file(${sanitizerFolder}/SanitizerDefaults.cpp.in
    ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
add_library(SanitizerDefaults OBJECT ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp)

# tovo_link_sanitizer_defaults(<folder>)
# Links the defaults into every executable defined in <folder> and below.
function(tovo_link_sanitizer_defaults folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_libraries(${target} PRIVATE SanitizerDefaults)
        endif()
    endforeach()
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS folders)
        tovo_link_sanitizer_defaults(${subfolder})
    endforeach()
endfunction()
