# `make install PREFIX=…`: the program in bin/, its assets in share/virizavo/assets (where the program
# looks beside ../share), and the freedesktop entry and icon.
include(GNUInstallDirs)
install(TARGETS virizavo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VZ_ASSET_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/virizavo/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/virizavo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The software centres' description, with the project's one version number.
configure_file(${CMAKE_SOURCE_DIR}/packaging/virizavo.metainfo.xml ${CMAKE_BINARY_DIR}/virizavo.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/virizavo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME com.example.virizavo.metainfo.xml)
install(FILES ${VZ_ASSET_OUT}/Logo/AppIcon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME virizavo.png)

# Everything the game needs to run, and nothing of the tests or benchmarks.
add_custom_target(game)
foreach(t virizavo assets art sound_assets tileset scenario)
  if(TARGET ${t})
    add_dependencies(game ${t})
  endif()
endforeach()
