# Installation for the desktop: the game, its launcher, the menu entry, the icons, the software
# centre's entry and the shipped files. Included at the end of the top-level CMakeLists.txt.
#
#   bin/rolla, bin/rolla-launcher, lib/rolla/librolla_sound.so (the sound back end, not on Windows)
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<size>x<size>/apps/<id>.png, share/icons/hicolor/scalable/apps/<id>.svg
#   share/rolla/Questions.Txt, share/rolla/Rolla.wav
#   share/man/man6/rolla.6, share/man/man6/rolla-launcher.6

include(GNUInstallDirs)

set(ROLLA_APP_ID io.github.rolla.Rolla)
set(ROLLA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ROLLA_SHIPPED_FILES
    ${CMAKE_SOURCE_DIR}/assets/Questions.Txt
    ${CMAKE_SOURCE_DIR}/assets/Rolla.wav)

# The launcher finds the shipped files relative to its own folder, the way they are installed.
file(RELATIVE_PATH ROLLA_SHIPPED_RELATIVE
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/rolla)

# The seeding of the per-user game folder, apart so that tests/tst_launcher.cpp can link it.
add_library(rolla_launcher_seed STATIC launcher/GameFolder.cpp)
target_include_directories(rolla_launcher_seed PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(rolla_launcher_seed PUBLIC Qt6::Core rolla_flags)

# The launcher tells the player through the platform layer's message box when it cannot go on.
add_executable(rolla-launcher launcher/main.cpp)
target_link_libraries(rolla-launcher PRIVATE rolla_launcher_seed rolla_platform)
target_compile_definitions(rolla-launcher PRIVATE
    ROLLA_SHIPPED_RELATIVE="${ROLLA_SHIPPED_RELATIVE}")

# tests/tst_launcher.cpp tests the seeding, and runs the launcher itself in a folder laid out like
# an installation.
if(TARGET tst_launcher)
    target_link_libraries(tst_launcher PRIVATE rolla_launcher_seed)
    target_compile_definitions(tst_launcher PRIVATE
        ROLLA_LAUNCHER_PATH="$<TARGET_FILE:rolla-launcher>"
        ROLLA_GAME_PATH="$<TARGET_FILE:rolla>"
        ROLLA_SHIPPED_RELATIVE="${ROLLA_SHIPPED_RELATIVE}")
    add_dependencies(tst_launcher rolla-launcher rolla)
endif()

# The theme's PNG icons, rendered from the window icon's SVG at build time into the build folder.
add_executable(rolla_render_icons tools/render-icons.cpp)
target_link_libraries(rolla_render_icons PRIVATE Qt6::Svg Qt6::Gui rolla_flags)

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
install(FILES data/rolla.6 data/rolla-launcher.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
