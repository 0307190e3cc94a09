# `cmake --install build --prefix PREFIX` installs system-wide: the programs in games/, the support
# library and the movie decoder module in lib/altavex/ (found by the programs' run path), the
# data in share/altavex/, and a desktop entry, its icons and an AppStream file for menus and
# software centres. The build's own installation (build/install) stays as it is: it is what the
# installed data is copied from. Such an installation is never written: each player's files go
# to the XDG folders (base/player_folders.h). CPack makes a Debian package of the same.
set(ALTAVEX_PROGRAM_DESTINATION games)
set(ALTAVEX_LIBRARY_DESTINATION lib/altavex)
set(ALTAVEX_DATA_DESTINATION share/altavex)

# The programs find the rest of the installed layout relative to their own folder, so that any
# prefix works.
file(RELATIVE_PATH data_from_programs /p/${ALTAVEX_PROGRAM_DESTINATION} /p/${ALTAVEX_DATA_DESTINATION})
file(RELATIVE_PATH libraries_from_programs /p/${ALTAVEX_PROGRAM_DESTINATION} /p/${ALTAVEX_LIBRARY_DESTINATION})
set_source_files_properties(${CMAKE_SOURCE_DIR}/base/player_folders.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/base PROPERTIES
    COMPILE_DEFINITIONS "ALTAVEX_DATA_FROM_PROGRAMS=\"${data_from_programs}\";ALTAVEX_LIBRARIES_FROM_PROGRAMS=\"${libraries_from_programs}\"")

set_target_properties(frontkor korvane PROPERTIES INSTALL_RPATH "$ORIGIN/${libraries_from_programs}")
install(TARGETS frontkor korvane RUNTIME DESTINATION ${ALTAVEX_PROGRAM_DESTINATION})
install(TARGETS korsupport altavex_movie_decoder LIBRARY DESTINATION ${ALTAVEX_LIBRARY_DESTINATION})

install(FILES ${ALTAVEX_INSTALL_DIR}/frontkor.ini ${ALTAVEX_INSTALL_DIR}/controls.ini
              ${ALTAVEX_INSTALL_DIR}/support.ini ${ALTAVEX_INSTALL_DIR}/korvane.mlt
        DESTINATION ${ALTAVEX_DATA_DESTINATION})
install(DIRECTORY ${ALTAVEX_INSTALL_DIR}/res ${ALTAVEX_INSTALL_DIR}/missions ${ALTAVEX_INSTALL_DIR}/maps
                  ${ALTAVEX_INSTALL_DIR}/movies ${ALTAVEX_INSTALL_DIR}/subtitles ${ALTAVEX_INSTALL_DIR}/directory
        DESTINATION ${ALTAVEX_DATA_DESTINATION} PATTERN "*.so" EXCLUDE)
# The directory broker's plugin is a program's part: with the libraries, and named from the
# broker's folder, where its configuration loads it (./listing_guard.so), by a relative link.
if(TARGET altavex_listing_guard)
  install(TARGETS altavex_listing_guard LIBRARY DESTINATION ${ALTAVEX_LIBRARY_DESTINATION})
  file(RELATIVE_PATH plugin_from_directory /p/${ALTAVEX_DATA_DESTINATION}/directory
       /p/${ALTAVEX_LIBRARY_DESTINATION}/listing_guard.so)
  install(CODE "file(CREATE_LINK ${plugin_from_directory}
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ALTAVEX_DATA_DESTINATION}/directory/listing_guard.so\" SYMBOLIC)")
endif()

install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/${ALTAVEX_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/${ALTAVEX_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${ALTAVEX_DESKTOP_ICONS_DIR}/hicolor DESTINATION share/icons)

# Installing copies what the build made; it never builds (the package test runs beside a build).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# The Debian package: `cpack -G DEB --config build/CPackConfig.cmake` (tests/install/package.sh).
set(CPACK_PACKAGE_NAME altavex)
set(CPACK_PACKAGE_VERSION ${KORSUPPORT_VERSION})
set(CPACK_PACKAGE_CONTACT "Altavex maintainers <maintainers@altavex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Second World War flight-combat game: the front end")
set(CPACK_PACKAGE_DESCRIPTION "The menu front end of Altavex, a Second World War flight-combat
game, with its game support library and a stand-in game: fly a mission, replay a
recorded flight, meet other players in the multiplayer lobby, change the options.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/${ALTAVEX_LIBRARY_DESTINATION})
# Loaded when first needed (not linked), so the dependency scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libenet7, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libmosquitto1, libminiupnpc17, libnatpmp1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mosquitto")
# Debian's documentation files: the copyright and the changelog, compressed as the policy wants.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/data/desktop/changelog > ${changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/data/desktop/changelog COMMENT "Compressing the changelog")
add_custom_target(altavex_changelog ALL DEPENDS ${changelog})
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/copyright ${changelog} DESTINATION share/doc/altavex)
include(CPack)
