find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Xml Script Test DBus Svg)
find_package(Boost 1.74 REQUIRED)
find_package(exiv2 REQUIRED CONFIG)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
find_package(spdlog REQUIRED)
find_package(QuaZip-Qt5 1.1 REQUIRED)
find_package(KDSoap 1.9 REQUIRED)                     # SOAP for the web services

# Debian's split OpenCV packages ship no CMake config: gather the modules we use. OpenCV::min is what the
# program needs; the image codecs module pulls in some 140 shared libraries at start, so only the tests,
# benches and tools that read or write files through OpenCV link OpenCV::codecs.
find_path(OpenCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
add_library(opencv_min INTERFACE)
foreach(m core imgproc)
  find_library(OpenCV_${m}_LIBRARY NAMES opencv_${m} REQUIRED)
  target_link_libraries(opencv_min INTERFACE ${OpenCV_${m}_LIBRARY})
endforeach()
target_include_directories(opencv_min SYSTEM INTERFACE ${OpenCV_INCLUDE_DIR})
add_library(OpenCV::min ALIAS opencv_min)
find_library(OpenCV_imgcodecs_LIBRARY NAMES opencv_imgcodecs REQUIRED)
add_library(opencv_codecs INTERFACE)
target_link_libraries(opencv_codecs INTERFACE opencv_min ${OpenCV_imgcodecs_LIBRARY})
add_library(OpenCV::codecs ALIAS opencv_codecs)

find_package(TIFF REQUIRED)
