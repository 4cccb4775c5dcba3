# `cpack -G DEB` in the build folder makes vesk_<version>_<arch>.deb of what the install rules
# put under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the browser game Orvane")
# CPack puts the summary first and indents these lines as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vesk plays the browser game Orvane of the Kivo platform in a skinned window
of its own: the platform's lobby, where the player logs in and picks a server,
and then the game, whose Flash content plays through the bundled Ruffle
emulator. System-wide keys hide the window (F9) and reload the game (F5); a
tray icon, screenshots, full screen, zoom and a cache cleaner come with it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VESK_PACKAGE_MAINTAINER}")
# Not "games": Debian keeps that section's programs in /usr/games, and this one lives in bin/
# like any other desktop program.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VESK_HOMEPAGE_URL}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps finds the libraries the program links, and with the browser engine's its
# helper process. These are loaded at run time where it cannot see them: the Chinese font
# the texts and the Flash text need, the X11 platform plugin, and xdg-open for the links
# that open in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-qpa-plugins, qt6-translations-l10n, xdg-utils")
include(CPack)
