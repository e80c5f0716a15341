# SPDX-FileCopyrightText: 2026 zorbix
# SPDX-License-Identifier: GPL-3.0-or-later
# Installation for the desktop: the game, its launcher, the menu entry, the icons, the software
# centre's entry and the shipped files. Included at the end of the top-level CMakeLists.txt.
#
#   bin/rolla, bin/rolla-launcher, bin/rolla-strategy, lib/rolla/librolla_sound.so (the sound back end, not on Windows)
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<size>x<size>/apps/<id>.png, share/icons/hicolor/scalable/apps/<id>.svg
#   share/rolla/Questions.Txt, share/rolla/Rolla.wav
#   share/man/man6/rolla.6, share/man/man6/rolla-launcher.6, share/man/man6/rolla-strategy.6

include(GNUInstallDirs)

set(ROLLA_APP_ID io.github.rolla.Rolla)
set(ROLLA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ROLLA_SHIPPED_FILES
    ${CMAKE_SOURCE_DIR}/assets/Questions.Txt
    ${CMAKE_SOURCE_DIR}/assets/Rolla.wav)

# The theme's PNG icons, rendered from the window icon's SVG at build time into the build folder
# (rolla_render_icons: tools/).
set(ROLLA_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(ROLLA_ICON_PNGS)
foreach(size IN LISTS ROLLA_ICON_SIZES)
    list(APPEND ROLLA_ICON_PNGS ${ROLLA_ICON_DIR}/${size}x${size}/apps/${ROLLA_APP_ID}.png)
endforeach()
add_custom_command(
    OUTPUT ${ROLLA_ICON_PNGS}
    COMMAND rolla_render_icons ${CMAKE_SOURCE_DIR}/assets/rolla.svg ${ROLLA_ICON_DIR}
            ${ROLLA_APP_ID} ${ROLLA_ICON_SIZES}
    DEPENDS rolla_render_icons ${CMAKE_SOURCE_DIR}/assets/rolla.svg
    COMMENT "Rendering the icons from assets/rolla.svg"
    VERBATIM)
add_custom_target(rolla_icons ALL DEPENDS ${ROLLA_ICON_PNGS})

install(TARGETS rolla rolla-launcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET rolla_sound)
    install(TARGETS rolla_sound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/rolla)
endif()
install(FILES data/${ROLLA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${ROLLA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS ROLLA_ICON_SIZES)
    install(FILES ${ROLLA_ICON_DIR}/${size}x${size}/apps/${ROLLA_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES assets/rolla.svg RENAME ${ROLLA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ROLLA_SHIPPED_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/rolla)
install(FILES data/rolla.6 data/rolla-launcher.6 data/rolla-strategy.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
