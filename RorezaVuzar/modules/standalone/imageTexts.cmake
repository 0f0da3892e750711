# Words that describe an opened image: format, megapixels, camera and lens.
target_sources(zox2app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CEutilsImageTexts.h ${CMAKE_CURRENT_LIST_DIR}/CEutilsImageTexts.cpp)
target_include_directories(zox2app PUBLIC ${CMAKE_CURRENT_LIST_DIR})
