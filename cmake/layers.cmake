# The layers of the front end and which layers each may use. Includes go down this table only;
# the build checks every layer's files before compiling them, so an include against the
# direction (platform/ including ui/, dialogs/ including app/) fails the build.
#
#   app/          entry, exit, the run and its screen registry
#   screens/      the screens; screens/lobby/ the lobby's       (net/ and movies/ beside them)
#   dialogs/      message box, list requester, input box
#   ui/           menu-screen behaviour, background windows, the ui context
#   run/          the run's state: settings, texts, log, devices, controls, mission files, support facade
#   platform/     our layer over SDL
#   base/         files, names, text, numbers and time: no SDL at all
#   support/      the support library (its public header support/korsupport.h) and its parts
#   game/, tools/*, bench/   the stand-in game, the generators and converters, the benchmarks
#   broker_plugin/  the directory broker's plugin, loaded by mosquitto: the listing identity only
set(ALTAVEX_LAYERS base support support/core support/net support/records platform run ui dialogs net movies
    screens screens/lobby app game tools/artgen tools/dataconv tools/moviegen bench
    broker_plugin)

set(ALTAVEX_USES_base "")
set(ALTAVEX_USES_support base support/core support/net support/records)
set(ALTAVEX_USES_support/net base support/core support/records)
set(ALTAVEX_USES_support/core base support/records)
set(ALTAVEX_USES_support/records base)
set(ALTAVEX_USES_platform base)
set(ALTAVEX_USES_run base support support/records)
set(ALTAVEX_USES_ui platform base run)
set(ALTAVEX_USES_dialogs ui platform base run)
# The lobby reaches the session calls through the library's public header only.
set(ALTAVEX_USES_net platform base run support support/records)
set(ALTAVEX_USES_movies dialogs ui platform base run support/records)
# The lobby screen is a folder of its own within the screens: the main menu opens it, and it opens
# the main menu and the launcher.
set(ALTAVEX_USES_screens screens/lobby net movies dialogs ui platform base run support/records)
set(ALTAVEX_USES_screens/lobby screens net movies dialogs ui platform base run support/records)
set(ALTAVEX_USES_app screens screens/lobby net movies dialogs ui platform base run support support/records)
set(ALTAVEX_USES_game platform base support support/core support/records)
set(ALTAVEX_USES_tools/artgen screens dialogs ui platform base run)
set(ALTAVEX_USES_tools/dataconv base)
set(ALTAVEX_USES_tools/moviegen tools/artgen base)
set(ALTAVEX_USES_bench movies platform base support support/net support/records)
set(ALTAVEX_USES_broker_plugin support/net)

# Checks the includes of `layer` (a folder) before `target` is compiled; a folder that several
# targets are built from is checked once, before any of them.
function(altavex_check_layer target layer)
  string(REPLACE "/" "_" name ${layer})
  if(NOT TARGET layer_check_${name})
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.h ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
    set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLAYER=${layer}
              "-DALLOWED=${ALTAVEX_USES_${layer}}" "-DKNOWN=${ALTAVEX_LAYERS}" -DSTAMP=${stamp}
              -P ${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake
      DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake ${CMAKE_SOURCE_DIR}/cmake/layers.cmake
      COMMENT "Checking the includes of ${layer}/" VERBATIM)
    add_custom_target(layer_check_${name} DEPENDS ${stamp})
  endif()
  add_dependencies(${target} layer_check_${name})
endfunction()
