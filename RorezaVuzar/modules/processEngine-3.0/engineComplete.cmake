# Engine state, snapshots, crop, projection, output tasks and saving, with their tests.
target_sources(zox2app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CropRotation.cpp)
target_include_directories(zox2app PUBLIC ${CMAKE_CURRENT_LIST_DIR})
