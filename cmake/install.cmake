# What `cmake --install` puts under the prefix, and the Debian package that CPack makes of it: the
# game, its rooms and scores, a copy of its two faces for systems without them, its desktop
# entry, its icons (drawn by the game at build time), AppStream metainfo and its manual.
set(RITMO_APP_ID net.ritmo.Ritmo)
set(RITMO_DATA ${CMAKE_INSTALL_DATADIR}/ritmo)
set(RITMO_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS ritmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/rooms/ DESTINATION ${RITMO_DATA}/rooms
        FILES_MATCHING PATTERN "*.tmj")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/music/ DESTINATION ${RITMO_DATA}/music
        FILES_MATCHING PATTERN "*.score")

# The faces the game asks the system for (src/desktop/fonts.h), kept beside the assets as well.
set(RITMO_FONT_DIR /usr/share/fonts/truetype/dejavu)
if(EXISTS ${RITMO_FONT_DIR}/DejaVuSans.ttf AND EXISTS ${RITMO_FONT_DIR}/DejaVuSans-Bold.ttf)
  install(FILES ${RITMO_FONT_DIR}/DejaVuSans.ttf ${RITMO_FONT_DIR}/DejaVuSans-Bold.ttf
          DESTINATION ${RITMO_DATA}/fonts)
  install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${RITMO_DATA}/fonts
          RENAME DejaVu-LICENSE OPTIONAL)
else()
  message(WARNING "DejaVu Sans is not in ${RITMO_FONT_DIR}: the install carries no fonts, and "
                  "the game writes with the system's or its built-in bitmap font")
endif()

set(RITMO_ICONS)
foreach(size 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}/${RITMO_APP_ID}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND ritmo icon --size ${size} --out ${icon}
    DEPENDS ritmo
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND RITMO_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(ritmo_icons ALL DEPENDS ${RITMO_ICONS})

install(FILES ${RITMO_PACKAGING}/${RITMO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RITMO_PACKAGING}/${RITMO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RITMO_PACKAGING}/ritmo.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ritmo)
set(CPACK_PACKAGE_VENDOR "Ritmo developers")
set(CPACK_PACKAGE_CONTACT "Ritmo developers <ritmo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button side-scrolling rhythm game")
set(CPACK_PACKAGE_DESCRIPTION "The avatar keeps its place on the screen while the level scrolls \
past to its music; one button makes it jump, fly, switch gravity or steer, by the form it is in.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages are found from what the binary links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
