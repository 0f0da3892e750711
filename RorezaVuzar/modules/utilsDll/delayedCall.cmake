# Delayed calls (CDelayedCall and its per-thread invoker) and their tests.
target_sources(UtilsDllzox2 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/CDelayedCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/CDelayedInvoker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/CDelayedInvoker.h
  ${CMAKE_CURRENT_LIST_DIR}/include/CDelayedCall.h)
zyx_add_qtest(NAME tst_delayedCall
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_delayedCall.cpp
  LIBS UtilsDllzox2)
