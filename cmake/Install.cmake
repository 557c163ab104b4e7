# `cmake --install` lays out the application folder under lib/tovo, as the
# build does under build/app, with a bin/tovo link, a desktop entry, an icon,
# the document type, the manual page and the README. The add-ons carry their resources appended to their
# files: install them unstripped.
include(GNUInstallDirs)

set(TOVO_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/tovo")

install(TARGETS Platform VelaLib QxKit TovoLib tovo
    LIBRARY DESTINATION "${TOVO_INSTALL_DIR}"
    RUNTIME DESTINATION "${TOVO_INSTALL_DIR}")

# Add-ons in the folders below find the libraries one level up.
set_target_properties(TovoHandler UnTovo Scalene Ellipsoid PROPERTIES INSTALL_RPATH "$ORIGIN/..")
install(TARGETS TovoHandler LIBRARY DESTINATION "${TOVO_INSTALL_DIR}/Document Handlers")
install(TARGETS UnTovo Scalene Ellipsoid LIBRARY DESTINATION "${TOVO_INSTALL_DIR}/AddOns")
install(FILES "${TOVO_DEFAULT_IMAGE}" DESTINATION "${TOVO_INSTALL_DIR}/Transformations")

install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"../${TOVO_INSTALL_DIR}/tovo\" \"\${bin}/tovo\" SYMBOLIC)
")

install(FILES resources/tovo.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TOVO_ICON}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps")
install(FILES resources/tovo-mime.xml
    DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME tovo.xml)
install(FILES "${TOVO_MAN_PAGE}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tovo")
