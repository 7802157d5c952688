# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes of it:
# the program, the account service when it is built, the desktop entry that also registers the
# tessaroy:// URL scheme, and the hicolor icon as SVG and 256 px PNG.
include(GNUInstallDirs)

if(TARGET tessaroy)
  install(TARGETS tessaroy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET tessaroy-account-service)
  install(TARGETS tessaroy-account-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The entry names the program by its installed path, which is known only at install time: cpack
# installs under its own prefix.
set(TESSAROY_INSTALLED_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/install/tessaroy.desktop)
install(CODE "
  set(TESSAROY_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tessaroy\")
  configure_file(\"${CMAKE_SOURCE_DIR}/resources/tessaroy.desktop.in\" \"${TESSAROY_INSTALLED_DESKTOP_ENTRY}\" @ONLY)
")
install(FILES ${TESSAROY_INSTALLED_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/icons/tessaroy.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES resources/icons/tessaroy-256.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME tessaroy.png)

# The package depends on the run group of scripts/debian-packages, the list install-deps reads,
# and on the shared libraries dpkg-shlibdeps finds in the program.
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/debian-packages tessaroy_run_lines REGEX "^run ")
list(TRANSFORM tessaroy_run_lines REPLACE "^run " "")
string(REPLACE ";" " " tessaroy_run_packages "${tessaroy_run_lines}")
string(REGEX REPLACE " +" ", " tessaroy_run_packages "${tessaroy_run_packages}")

set(CPACK_PACKAGE_NAME tessaroy)
set(CPACK_PACKAGE_VENDOR Tessaroy)
set(CPACK_PACKAGE_CONTACT "Tessaroy developers <developers@tessaroy.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Live video production")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${tessaroy_run_packages}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
