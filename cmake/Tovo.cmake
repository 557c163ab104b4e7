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
    # Labelled with the executable, so that a run can pick whole test
    # executables (CI's ThreadSanitizer run picks the threaded ones).
    set(properties TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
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

# tovo_add_resources(<target> MANIFEST <file> [SEARCH <folders...>] [DEPENDS <targets...>])
# Appends the resources that the manifest lists (format in
# platform/tools/ResourceManifest.h) to the target's file after every link.
# Relative sources are looked up beside the manifest, then in the SEARCH
# folders (for generated files, made by the DEPENDS targets). A change of the
# manifest or of any file it names packs the archive again and relinks the
# target, so the resources are never lost to a relink.
function(tovo_add_resources target)
    cmake_parse_arguments(ARG "" "MANIFEST" "SEARCH;DEPENDS" ${ARGN})
    if(NOT ARG_MANIFEST)
        message(FATAL_ERROR "tovo_add_resources(${target}) needs a MANIFEST")
    endif()
    get_filename_component(manifest "${ARG_MANIFEST}" ABSOLUTE)
    set(archive "${CMAKE_CURRENT_BINARY_DIR}/${target}.rsrc")
    set(searchArguments)
    foreach(folder IN LISTS ARG_SEARCH)
        get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
        list(APPEND searchArguments --search "${folder}")
    endforeach()
    add_custom_command(OUTPUT "${archive}"
        COMMAND ResourceTool pack "${manifest}" "${archive}" --depfile "${archive}.d"
                ${searchArguments}
        DEPENDS ResourceTool "${manifest}" ${ARG_DEPENDS}
        DEPFILE "${archive}.d"
        COMMENT "Packing the resources of ${target}"
        VERBATIM)
    add_custom_target(${target}_resources DEPENDS "${archive}")
    add_dependencies(${target} ${target}_resources)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${archive}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ResourceTool attach "$<TARGET_FILE:${target}>" "${archive}"
        COMMENT "Appending the resources of ${target}"
        VERBATIM)
endfunction()

# tovo_library_program(<target>)
# Lets the shared object <target> run as a program too: it then runs its
# library_program_main (platform/kernel/LibraryProgram.h). The object names
# the dynamic loader and an entry point, which a loaded library ignores;
# nothing is added where the processor's loader is not known or not there.
function(tovo_library_program target)
    set(loaders
        x86_64 /lib64/ld-linux-x86-64.so.2
        aarch64 /lib/ld-linux-aarch64.so.1)
    list(FIND loaders "${CMAKE_SYSTEM_PROCESSOR}" index)
    if(index LESS 0)
        return()
    endif()
    math(EXPR index "${index} + 1")
    list(GET loaders ${index} loader)
    if(NOT EXISTS "${loader}")
        return()
    endif()
    set(source ${PROJECT_SOURCE_DIR}/platform/kernel/LibraryProgram.cpp)
    target_sources(${target} PRIVATE ${source})
    set_source_files_properties(${source} PROPERTIES
        COMPILE_DEFINITIONS "LIBRARY_PROGRAM_INTERPRETER=\"${loader}\"")
    target_link_options(${target} PRIVATE -Wl,-e,library_program_entry)
endfunction()

# tovo_carry_copies(<target> [EXPORTED] SOURCES <files...>)
# Compiles the shared modules that a deliverable carries a copy of (the fast
# math tables, the distance table, the colour conversions, the buffer
# descriptor and the envelope) from their one source file into <target>.
# A copy is hidden: the target's own calls bind to it, and nothing outside
# binds to it, so two copies never share or refill each other's state. With
# EXPORTED the copy is the one other libraries link against. Each source is
# compiled once per visibility and the objects go into every carrier; an
# object library passes them on to the targets that link it.
function(tovo_carry_copies target)
    cmake_parse_arguments(ARG "EXPORTED" "" "SOURCES" ${ARGN})
    if(ARG_EXPORTED)
        set(kind exported)
    else()
        set(kind hidden)
    endif()
    get_target_property(targetType ${target} TYPE)
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(source "${source}" ABSOLUTE)
        get_filename_component(module "${source}" NAME_WE)
        set(copy carried_${module}_${kind})
        if(NOT TARGET ${copy})
            add_library(${copy} OBJECT "${source}")
            # Its includes name headers from the root of the library it
            # belongs to: the nearest folder up that has a CMakeLists.txt.
            get_filename_component(root "${source}" DIRECTORY)
            while(NOT EXISTS "${root}/CMakeLists.txt" AND NOT root STREQUAL PROJECT_SOURCE_DIR)
                get_filename_component(root "${root}" DIRECTORY)
            endwhile()
            target_include_directories(${copy} PRIVATE "${root}")
            target_link_libraries(${copy} PRIVATE Platform)
            if(NOT ARG_EXPORTED)
                target_compile_definitions(${copy} PRIVATE FM_PRIVATE_COPY)
                set_target_properties(${copy} PROPERTIES
                    CXX_VISIBILITY_PRESET hidden
                    VISIBILITY_INLINES_HIDDEN ON)
            endif()
        endif()
        if(targetType STREQUAL "OBJECT_LIBRARY")
            target_sources(${target} INTERFACE $<TARGET_OBJECTS:${copy}>)
        else()
            target_sources(${target} PRIVATE $<TARGET_OBJECTS:${copy}>)
        endif()
    endforeach()
endfunction()
