# What `cmake --install` puts on a Linux desktop: the program with its libraries and the programs it starts
# (the crash sender, the metadata check), every calibration module of the lens database, the desktop entry
# and the application icon in the hicolor theme (rendered from the icon's drawing by the artwork pipeline).
# tst_installedProgram installs a build into a folder of its own and runs what it installed.
include(GNUInstallDirs)
set(ZYX_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/ZyxOrthix2)
set_target_properties(ZyxOrthix2 CrashSender PROPERTIES INSTALL_RPATH "$ORIGIN/../${ZYX_INSTALL_LIBDIR}")
set_target_properties(UtilsDllzox2 PROPERTIES INSTALL_RPATH "$ORIGIN")
# The crash sender lies beside the program, where a crash starts it from (the program's own folder).
install(TARGETS ZyxOrthix2 CrashSender RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The logger library is loaded at run time from beside the shared library.
install(TARGETS UtilsDllzox2 LoggerDllzox2 LIBRARY DESTINATION ${ZYX_INSTALL_LIBDIR})
# The framework's metadata checking program, where the framework looks for it from the program's folder.
install(TARGETS zyxMetadataCheck RUNTIME DESTINATION ${ZYX_METADATA_CHECK_INSTALL_DIR})
# The modules, where the program looks for them beside its own folder.
install(DIRECTORY ${ZYX_BUILD_MODULES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ZyxOrthix2/Modules
  FILES_MATCHING PATTERN "*.caf")
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/zyxorthix2.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The same PNGs the windows use as their icon, at the sizes the icon theme keeps.
get_property(zyx_artwork_out GLOBAL PROPERTY ZYX_ARTWORK_OUT_DIR)
foreach(size 16 32 48 128 256 512)
  install(FILES ${zyx_artwork_out}/app_icon/logo_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zyxorthix2.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/artwork/app-icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME zyxorthix2.svg)
# The test of an installation looks for each piece where it is installed above.
if(TARGET tst_installedProgram)
  target_compile_definitions(tst_installedProgram PRIVATE ZYX_CMAKE_COMMAND="${CMAKE_COMMAND}"
    ZYX_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}" ZYX_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}"
    ZYX_LIBRARY_DIR="${ZYX_INSTALL_LIBDIR}" ZYX_METADATA_CHECK_DIR="${ZYX_METADATA_CHECK_INSTALL_DIR}"
    ZYX_BUNDLED_MODULES="${ZYX_BUNDLED_MODULES_RELATIVE_DIR}")
endif()
