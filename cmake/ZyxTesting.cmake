# One QtTest executable per module:
#   zyx_add_qtest(NAME tst_foo SOURCES a.cpp b.cpp LIBS zox2app [TIMEOUT 120] [LABELS gui] [SESSION_BUS])
# Every test runs headless and with its own data root, so no test touches the real home folder.
# ThreadSanitizer settings shared by the tests and the build steps that run our programs.
set(ZYX_TSAN_OPTIONS "TSAN_OPTIONS=ignore_noninstrumented_modules=1 suppressions=${CMAKE_SOURCE_DIR}/tools/tsan.supp")
# LeakSanitizer's suppressions (Qt's own leaks), for the tests and for the build steps that run our programs.
set(ZYX_LSAN_OPTIONS "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")


# Tests that post or hear session-bus messages (SESSION_BUS) run on a private session bus of their own,
# so they pass without a desktop session and never hear another test's messages.
find_program(ZYX_DBUS_RUN_SESSION dbus-run-session REQUIRED)

function(zyx_add_qtest)
  cmake_parse_arguments(T "SESSION_BUS" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # The sanitizers slow every test several times over; the limits catch hangs, not slowness.
  if(ZYX_SANITIZE OR ZYX_TSAN)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
  set(home ${CMAKE_BINARY_DIR}/test-home/${T_NAME})
  if(T_SESSION_BUS)
    add_test(NAME ${T_NAME} COMMAND ${ZYX_DBUS_RUN_SESSION} -- $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZOX2_HOME=${home};QTEST_FUNCTION_TIMEOUT=${T_TIMEOUT}000;ZYX_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZYX_TEST_BINARY_DIR=${CMAKE_BINARY_DIR};${ZYX_LSAN_OPTIONS}")
  if(ZYX_TSAN)
    set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT "${ZYX_TSAN_OPTIONS}")
  endif()
  # Whole stacks, so that a leak made on one of Qt's own threads is matched by its library's name.
  if(ZYX_SANITIZE)
    set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=fast_unwind_on_malloc=0")
  endif()
endfunction()
