# Fails, naming the file and the include, when a source includes a header
# of a layer it may not know, or when a file outside platform/qt/ sees Qt
# (directly or through a header of platform/qt/ that includes Qt).
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
# Includes are matched to the tree's own headers by their path's tail (no
# two headers share a name), so no compiler or build is needed.
#
# The layers and whom each may include besides itself (see ARCHITECTURE.md):
#   platform  -                          framework -> platform
#   ui        -> platform                core      -> platform framework ui
#   tools     -> ... core                handler   -> ... tools
#   app       -> ... handler
# A library's tests/ and demo/ folders sit in its layer; the test support
# in tests/support/ sits in the layer of its part. The benchmarks, fuzz
# targets, the tests of the test support and the build-time generators
# (resources/, tools/icons/) stand above everything.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<tree>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(allowed_platform "")
set(allowed_framework platform)
set(allowed_ui platform)
set(allowed_core platform framework ui)
set(allowed_tools platform framework ui core)
set(allowed_handler platform framework ui core tools)
set(allowed_app platform framework ui core tools handler)
# The build-time generator of the default picture draws it with Qt.
set(qt_exceptions resources/DefaultImage/MakeDefaultImage.cpp)

# layer_of(<relative path> <out>): the layer of a file, "top" for the parts
# that stand above every library.
function(layer_of path out)
    if(path MATCHES "^tests/support/(platform|framework)/")
        set(layer ${CMAKE_MATCH_1})
    elseif(path MATCHES "^tests/" OR path MATCHES "^tools/icons/")
        set(layer top)
    elseif(path MATCHES "^(platform|framework|ui|core|tools|handler|app)/")
        set(layer ${CMAKE_MATCH_1})
    else()
        set(layer top)
    endif()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(folders platform framework ui core tools handler app tests bench fuzz resources)
set(patterns)
foreach(folder IN LISTS folders)
    foreach(extension h hpp inl cpp cc c)
        list(APPEND patterns ${SOURCE_DIR}/${folder}/*.${extension})
    endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "No sources found under ${SOURCE_DIR}")
endif()

# Every header of the tree, found by its file name.
foreach(file IN LISTS files)
    if(file MATCHES "\\.(h|hpp|inl)$")
        get_filename_component(name ${file} NAME)
        list(APPEND header_${name} ${file})
    endif()
endforeach()

# resolve(<includer> <include> <out>): the tree's header an include names,
# empty for a header from outside the tree.
function(resolve includer include out)
    get_filename_component(name "${include}" NAME)
    get_filename_component(folder ${includer} DIRECTORY)
    set(found "")
    string(LENGTH "/${include}" tail_length)
    foreach(candidate IN LISTS header_${name})
        string(LENGTH "${candidate}" length)
        math(EXPR start "${length} - ${tail_length}")
        set(tail "")
        if(start GREATER_EQUAL 0)
            string(SUBSTRING "${candidate}" ${start} -1 tail)
        endif()
        if(candidate STREQUAL include OR tail STREQUAL "/${include}")
            set(found ${candidate})
            break()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The includes of each file, resolved; Qt includes marked.
set(faults "")
set(qt_direct "")
foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(includes_${file} "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
            continue()
        endif()
        set(include ${CMAKE_MATCH_1})
        resolve(${file} "${include}" target)
        if(target)
            list(APPEND includes_${file} ${target})
            list(APPEND spelled_${file} "${include}")
        elseif(include MATCHES "^Qt[A-Za-z]*/" OR include MATCHES "^Q[A-Za-z0-9_]+(\\.h)?$")
            list(APPEND qt_direct ${file})
            if(NOT file MATCHES "^platform/qt/" AND NOT file IN_LIST qt_exceptions)
                string(APPEND faults "${file}: includes <${include}>: only platform/qt/ includes Qt\n")
            endif()
        endif()
    endforeach()
endforeach()

# The headers of platform/qt/ that bring Qt with them, directly or through
# another of its headers. (A header elsewhere that brings Qt is reported
# where it includes it.)
set(qt_carriers "")
foreach(file IN LISTS qt_direct)
    if(file MATCHES "^platform/qt/.*\\.(h|hpp|inl)$")
        list(APPEND qt_carriers ${file})
    endif()
endforeach()
set(changed TRUE)
while(changed)
    set(changed FALSE)
    foreach(file IN LISTS files)
        if(file IN_LIST qt_carriers OR NOT file MATCHES "^platform/qt/.*\\.(h|hpp|inl)$")
            continue()
        endif()
        foreach(target IN LISTS includes_${file})
            if(target IN_LIST qt_carriers)
                list(APPEND qt_carriers ${file})
                set(changed TRUE)
                break()
            endif()
        endforeach()
    endforeach()
endwhile()

foreach(file IN LISTS files)
    layer_of(${file} layer)
    set(index 0)
    foreach(target IN LISTS includes_${file})
        list(GET spelled_${file} ${index} include)
        math(EXPR index "${index} + 1")
        layer_of(${target} target_layer)
        if(NOT layer STREQUAL "top" AND NOT target_layer STREQUAL layer
           AND NOT target_layer IN_LIST allowed_${layer})
            string(APPEND faults
                "${file}: includes \"${include}\" (${target}): ${layer} may not include ${target_layer}\n")
        endif()
        if(target IN_LIST qt_carriers AND NOT file MATCHES "^platform/qt/"
           AND NOT file IN_LIST qt_exceptions)
            string(APPEND faults
                "${file}: includes \"${include}\" (${target}), which brings Qt: only platform/qt/ sees Qt\n")
        endif()
    endforeach()
endforeach()

list(LENGTH files count)
if(faults)
    message(FATAL_ERROR "Includes that break the layers:\n${faults}")
endif()
message(STATUS "${count} sources keep to their layers")
