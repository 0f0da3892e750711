# Engine state, snapshots, crop, projection, output tasks, saving and image queries, with their tests.
target_sources(zox2app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CropRotation.h ${CMAKE_CURRENT_LIST_DIR}/CropRotation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConstrainPoint.h ${CMAKE_CURRENT_LIST_DIR}/ConstrainPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineStateFormat.h ${CMAKE_CURRENT_LIST_DIR}/EngineStateFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/COutputProcessEngineTasks.h ${CMAKE_CURRENT_LIST_DIR}/COutputProcessEngineTasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_changes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_projection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_snapshots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_crop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_saving.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_outputRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_sizes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessEngine_info.cpp)
zyx_add_qtest(NAME tst_processEngineComplete
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_processEngineComplete.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TestPhotograph.h ${CMAKE_CURRENT_LIST_DIR}/tests/TestPhotograph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/tst_engineFormats.h ${CMAKE_CURRENT_LIST_DIR}/tests/tst_engineFormats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/tst_engineComplete.h ${CMAKE_CURRENT_LIST_DIR}/tests/tst_engineComplete.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/testSupport.h ${CMAKE_CURRENT_LIST_DIR}/tests/testSupport.cpp
  LIBS zox2app zyxsamplegen OpenCV::min
  TIMEOUT 300)
