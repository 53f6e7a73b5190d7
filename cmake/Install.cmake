# Where a packager or `cmake --install` puts the game: the executable in bin, the launcher, the
# software-centre entry and the icons under share, as desktop environments look for them.
# Debian's package sets CMAKE_INSTALL_BINDIR to games (packaging/debian/rules); bin stays the default.
include(GNUInstallDirs)

install(TARGETS super-shake-stack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/org.example.SuperShakeStack.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The entry's release is the project's version, filled in here so it is written in one place.
configure_file(${CMAKE_SOURCE_DIR}/data/org.example.SuperShakeStack.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/org.example.SuperShakeStack.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.example.SuperShakeStack.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The manual page, section 6 (games), carries the version like the entry.
configure_file(${CMAKE_SOURCE_DIR}/data/super-shake-stack.6.in ${CMAKE_BINARY_DIR}/super-shake-stack.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/super-shake-stack.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `cmake --build BUILD --target uninstall` removes what the last install of this build put down.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the installed files")
