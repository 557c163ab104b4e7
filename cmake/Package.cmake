# A Debian package of the installed layout: `cpack -G DEB` in the build
# folder (scripts/package.sh does the whole), installing under /usr. The
# desktop entry, the icon and the document type are registered by the
# triggers of desktop-file-utils, the icon caches and shared-mime-info, so the
# package needs no scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tovo developers")
set(CPACK_PACKAGE_CONTACT "The Tovo developers <tovo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image deformation with rubber and clay tools")
set(CPACK_PACKAGE_DESCRIPTION "Tovo deforms pictures with brush tools. Rubber tools pull, push, \
twirl and zoom a displacement field through which the picture is re-sampled, and clay tools press \
bumps and dents into a lit height field over it. Documents can also be rendered, and applied to \
other pictures, from the command line (tovo --export, tovo --apply).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_FILE_NAME "tovo_${PROJECT_VERSION}_amd64")
# The add-ons carry their resources appended to their files.
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries' own packages (Qt, the C++ run-time) from their symbols; our
# libraries live in the package's own folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_FILE_NAME}/usr/${TOVO_INSTALL_DIR}")
# The fonts the widgets draw with (Qt's platform plug-ins, the window
# system's and the offscreen one, come with libqt6gui6).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# More picture formats (TIFF, WebP, TGA); the registration of the desktop
# entry, icon and document type.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-image-formats-plugins, shared-mime-info, desktop-file-utils, hicolor-icon-theme")

include(CPack)
