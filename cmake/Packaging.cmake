# A Debian package built from the install target: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tunemark)
set(CPACK_PACKAGE_VENDOR "The Tunemark developers")
set(CPACK_PACKAGE_CONTACT "team@example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Time song lyrics by ear and save them as LRC files")
set(CPACK_PACKAGE_DESCRIPTION "Tunemark plays a song while the user stamps the play time into \
each lyric line, previews the timed lyrics in step with the song and saves them as an LRC file \
next to it.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tunemark.example.org/")
# The library dependencies come from the binary itself; fonts and Qt's platform plugins are
# loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
