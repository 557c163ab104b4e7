# Fails, naming the file, the line and the length, when a function of the
# product (everything but the tests/ folders) is longer than LIMIT lines.
#   cmake -DSOURCE_DIR=<tree> [-DLIMIT=150] -P CheckFunctionLength.cmake
# It needs no parser because the tree is formatted by .clang-format: a
# function's body opens with a line that holds only "{" and closes with the
# first later line at the same indent that starts with "}" and not "};"
# (classes, enums and tables close with "};"). A function at the left edge
# whose header line ends in ") {" is measured too. The length counts from
# the line with "{" to the line with "}".
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckFunctionLength.cmake needs -DSOURCE_DIR=<tree>")
endif()
if(NOT LIMIT)
    set(LIMIT 150)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(patterns)
foreach(folder platform framework ui core tools handler app bench fuzz resources)
    foreach(extension h hpp inl cpp cc c)
        list(APPEND patterns ${SOURCE_DIR}/${folder}/*.${extension})
    endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})
list(FILTER files EXCLUDE REGEX "(^|/)tests/")
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "No sources found under ${SOURCE_DIR}")
endif()

set(faults "")
foreach(file IN LISTS files)
    file(READ ${SOURCE_DIR}/${file} text)
    # One list element a line: what would split or join elements goes first.
    # (Semicolons become commas, so that "};" still reads as the end of a
    # class.)
    string(REGEX REPLACE "[][\\\\]" "" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    set(open_indents "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^( *)\\{[ \t]*$")
            string(LENGTH "${CMAKE_MATCH_1}" indent)
            set(open_${indent} ${number})
            set(header_${indent} "${previous}")
            list(APPEND open_indents ${indent})
        elseif(line MATCHES "^[A-Za-z_~].*\\)[ a-z]*\\{[ \t]*$" AND NOT line MATCHES "="
               AND NOT line MATCHES "^(namespace|class|struct|enum|union|extern)[ (]")
            # A function at the left edge written with "{" on its header line.
            set(open_0 ${number})
            set(header_0 "${line}")
            list(APPEND open_indents 0)
        elseif(NOT open_indents STREQUAL "" AND line MATCHES "^( *)\\}(.*)$")
            string(LENGTH "${CMAKE_MATCH_1}" indent)
            set(rest "${CMAKE_MATCH_2}")
            if(DEFINED open_${indent})
                if(NOT rest MATCHES "^[ \t]*$" AND NOT rest MATCHES "^[ \t]*//")
                    # "},", "} else", "} while": not the end of a function.
                    if(NOT rest MATCHES "^[ \t]*(else|while)")
                        unset(open_${indent})
                        list(REMOVE_ITEM open_indents ${indent})
                    endif()
                else()
                    math(EXPR length "${number} - ${open_${indent}} + 1")
                    if(length GREATER LIMIT)
                        string(STRIP "${header_${indent}}" header)
                        string(APPEND faults
                            "${file}:${open_${indent}}: ${length} lines (over ${LIMIT}): ${header}\n")
                    endif()
                    unset(open_${indent})
                    list(REMOVE_ITEM open_indents ${indent})
                endif()
            endif()
        endif()
        set(previous "${line}")
    endforeach()
    foreach(indent IN LISTS open_indents)
        unset(open_${indent})
    endforeach()
endforeach()

list(LENGTH files count)
if(faults)
    message(FATAL_ERROR "Functions longer than ${LIMIT} lines (split them by concern):\n${faults}")
endif()
message(STATUS "No function of the ${count} sources is longer than ${LIMIT} lines")
