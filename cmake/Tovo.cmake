# Helpers shared by the project's CMake files.

# tovo_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [TIMEOUT <seconds>])
# One GoogleTest executable, registered with CTest test by test.
function(tovo_add_test name)
    if(NOT TOVO_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# tovo_add_fuzzer(<name> SOURCES <files...> LIBRARIES <targets...> CORPUS <folder>)
# With TOVO_FUZZ the target is a libFuzzer binary; otherwise it is built with a
# small driver that replays the seed corpus, and that replay is a test.
function(tovo_add_fuzzer name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBRARIES" ${ARGN})
    if(TOVO_FUZZ)
        add_executable(${name} ${ARG_SOURCES})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    elseif(TOVO_BUILD_TESTS)
        add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
        add_test(NAME ${name}.replay COMMAND ${name} ${ARG_CORPUS})
        set_tests_properties(${name}.replay PROPERTIES TIMEOUT 120)
    endif()
endfunction()
