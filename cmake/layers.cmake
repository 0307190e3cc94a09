# The layers of the front end and which layers each may use. Includes go down this table only;
# the build checks every layer's files before compiling them, so an include against the
# direction (platform/ including ui/, dialogs/ including app/) fails the build.
#
#   app/          entry, exit, the run and its screen registry
#   screens/      the screens                                   (net/ and movies/ beside them)
#   dialogs/      message box, list requester, input box
#   ui/           menu-screen behaviour, background windows, the ui context
#   app/core/     the run's state: settings, texts, log, devices, controls, support facade
#   platform/     our layer over SDL
#   support/      the support library and its records;  platform/core/: no SDL at all
set(ALTAVEX_LAYERS platform/core support support/core support/net support/records platform app/core ui dialogs net movies screens app)

set(ALTAVEX_USES_platform/core "")
set(ALTAVEX_USES_support platform/core support/core support/net support/records)
set(ALTAVEX_USES_support/net platform/core support/core support/records)
set(ALTAVEX_USES_support/core platform/core support/records)
set(ALTAVEX_USES_support/records platform/core)
set(ALTAVEX_USES_platform platform/core)
set(ALTAVEX_USES_app/core platform/core support support/records)
set(ALTAVEX_USES_ui platform platform/core app/core)
set(ALTAVEX_USES_dialogs ui platform platform/core app/core)
set(ALTAVEX_USES_net platform platform/core app/core support support/net support/records)
set(ALTAVEX_USES_movies dialogs ui platform platform/core app/core support/records)
set(ALTAVEX_USES_screens net movies dialogs ui platform platform/core app/core support/records)
set(ALTAVEX_USES_app screens net movies dialogs ui platform platform/core app/core support support/net support/records)

# Checks the includes of `layer` (a folder) before `target` is compiled.
function(altavex_check_layer target layer)
  string(REPLACE "/" "_" name ${layer})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.h ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLAYER=${layer}
            "-DALLOWED=${ALTAVEX_USES_${layer}}" "-DKNOWN=${ALTAVEX_LAYERS}" -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake ${CMAKE_SOURCE_DIR}/cmake/layers.cmake
    COMMENT "Checking the includes of ${layer}/" VERBATIM)
  add_custom_target(${target}_layer_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer_check)
endfunction()
