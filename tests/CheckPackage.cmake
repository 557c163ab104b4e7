# Builds the Debian package, unpacks it into a scratch root as dpkg would
# install it, and runs the unpacked program there: --version and one batch
# --export, in a plain environment (no display).
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/root")
execute_process(COMMAND cpack -G DEB -B "${SCRATCH}/package" --config "${BUILD}/CPackConfig.cmake"
    WORKING_DIRECTORY "${BUILD}" RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
file(GLOB packages "${SCRATCH}/package/*.deb")
if(NOT result EQUAL 0 OR NOT packages)
    message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
list(GET packages 0 package)

execute_process(COMMAND dpkg-deb --field "${package}" Depends OUTPUT_VARIABLE depends)
foreach(needed libqt6gui6 libqt6widgets6 libqt6core6 fonts-dejavu-core)
    if(NOT depends MATCHES "${needed}")
        message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
endforeach()

execute_process(COMMAND dpkg-deb -x "${package}" "${SCRATCH}/root" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed")
endif()
set(root "${SCRATCH}/root")
foreach(path usr/bin/tovo "usr/lib/tovo/Document Handlers/TovoHandler" usr/lib/tovo/AddOns/UnTovo
        usr/share/applications/tovo.desktop usr/share/icons/hicolor/128x128/apps/tovo.png
        usr/share/mime/packages/tovo.xml usr/share/man/man1/tovo.1.gz)
    if(NOT EXISTS "${root}/${path}")
        message(FATAL_ERROR "the package lacks /${path}")
    endif()
endforeach()
file(READ "${root}/usr/share/applications/tovo.desktop" entry)
if(NOT entry MATCHES "\nExec=tovo %F\n" OR NOT entry MATCHES "MimeType=application/x-PLEK-tovotransformation;")
    message(FATAL_ERROR "the desktop entry does not open documents:\n${entry}")
endif()

set(plain ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          --unset=LD_LIBRARY_PATH)
execute_process(COMMAND ${plain} "${root}/usr/bin/tovo" --version
    OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^tovo ${VERSION}\n")
    message(FATAL_ERROR "the unpacked tovo --version printed '${version}' (exit ${result})")
endif()

execute_process(COMMAND ${SAMPLE} "${SCRATCH}/sample.tovo" "${SCRATCH}/sample.png"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "no sample document")
endif()
execute_process(COMMAND ${plain} "${root}/usr/bin/tovo" --export "${SCRATCH}/sample.tovo"
                        "${SCRATCH}/exported.png"
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${SCRATCH}/exported.png")
    message(FATAL_ERROR "the unpacked tovo --export failed (${result}): ${output}${errors}")
endif()
message(STATUS "${version}${output}")
file(REMOVE_RECURSE "${SCRATCH}")
