# Process-wide data of the application object: global strings, line-point pixmaps, the style.
target_sources(zox2app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CGlobalStrings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CBaseCorrectionGlobalData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomWindowsStyle.cpp)
target_include_directories(zox2app PUBLIC ${CMAKE_CURRENT_LIST_DIR})
zyx_add_qtest(NAME tst_standaloneStart
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_standaloneStart.cpp
  LIBS zox2app zyxsamplegen OpenCV::min exiv2lib
  TIMEOUT 180)
add_dependencies(tst_standaloneStart ZyxOrthix2 LoggerDllzox2)
