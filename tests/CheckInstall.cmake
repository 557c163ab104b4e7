# Installs the build into a scratch folder and checks the layout: the
# application folder under lib/tovo, the bin/tovo link, the desktop files,
# and add-ons that kept their appended resources and find the libraries.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${SCRATCH}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "install failed: ${result}")
endif()

set(app "${SCRATCH}/lib/tovo")
foreach(path
        "${app}/tovo" "${app}/libPlatform.so" "${app}/libQxKit.so" "${app}/libVelaLib.so"
        "${app}/libTovoLib.so" "${app}/Document Handlers/TovoHandler"
        "${app}/AddOns/UnTovo" "${app}/AddOns/Scalene" "${app}/AddOns/Ellipsoid"
        "${app}/Transformations/Default Image"
        "${SCRATCH}/share/applications/tovo.desktop"
        "${SCRATCH}/share/icons/hicolor/128x128/apps/tovo.png"
        "${SCRATCH}/share/mime/packages/tovo.xml"
        "${SCRATCH}/share/man/man1/tovo.1.gz"
        "${SCRATCH}/share/doc/tovo/README.md")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "missing after install: ${path}")
    endif()
endforeach()

if(NOT IS_SYMLINK "${SCRATCH}/bin/tovo")
    message(FATAL_ERROR "bin/tovo is not a link")
endif()
file(READ_SYMLINK "${SCRATCH}/bin/tovo" target)
if(NOT target STREQUAL "../lib/tovo/tovo")
    message(FATAL_ERROR "bin/tovo points at ${target}")
endif()

foreach(addon "Document Handlers/TovoHandler" "AddOns/UnTovo" "AddOns/Scalene" "AddOns/Ellipsoid")
    file(SIZE "${app}/${addon}" size)
    math(EXPR offset "${size} - 8")
    file(READ "${app}/${addon}" trailer OFFSET ${offset} LIMIT 8)
    if(NOT trailer STREQUAL "TOVO-RES")
        message(FATAL_ERROR "${addon} lost its resources on install")
    endif()
    file(GET_RUNTIME_DEPENDENCIES LIBRARIES "${app}/${addon}"
        RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
    foreach(library IN LISTS resolved)
        if(library MATCHES "lib(Platform|QxKit|VelaLib|TovoLib)\\.so$"
           AND NOT library MATCHES "^${app}/")
            message(FATAL_ERROR "${addon} finds ${library} outside the installed folder")
        endif()
    endforeach()
    if(unresolved)
        message(FATAL_ERROR "${addon} cannot find ${unresolved}")
    endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
