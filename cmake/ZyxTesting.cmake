# One QtTest executable per module:
#   zyx_add_qtest(NAME tst_foo SOURCES a.cpp b.cpp LIBS zox2app [TIMEOUT 120] [LABELS gui] [SESSION_BUS]
#                 [SHARDS n])
# Every test runs headless and in a home of its own (tools/run-in-test-home.sh), so no test touches the real
# home folder or depends on the caller's folders.
# ThreadSanitizer settings shared by the tests and the build steps that run our programs.
set(ZYX_TSAN_OPTIONS "TSAN_OPTIONS=ignore_noninstrumented_modules=1 suppressions=${CMAKE_SOURCE_DIR}/tools/tsan.supp")
# LeakSanitizer's suppressions (Qt's own leaks), for the tests and for the build steps that run our programs.
set(ZYX_LSAN_OPTIONS "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")


# Tests that post or hear session-bus messages (SESSION_BUS) run on a private session bus of their own,
# so they pass without a desktop session and never hear another test's messages.
find_program(ZYX_DBUS_RUN_SESSION dbus-run-session REQUIRED)
# What every test command starts with: the test's own home (any session bus is started inside it). It also
# sets Qt's form of a message, so that the line below is the same whatever the caller's form.
set(ZYX_TEST_HOME_LAUNCHER bash ${CMAKE_SOURCE_DIR}/tools/run-in-test-home.sh)
# A broken check's line on the output of a test entry ("zyx.assert: ASSERT… in …"), from a program the test
# started or from the test outside its test functions, fails the entry as the test's own undeclared ones do.
set(ZYX_TEST_FAILURE_EXPRESSION "zyx[.]assert: ASSERT")

# The time limit of a test entry of the given seconds, in `out`. The limits catch hangs, not slowness
# (the window tests' waits name a hang themselves after two minutes): the seconds a test declares are its
# time on an unloaded machine with room to spare, and its limit holds five times that, the time it
# takes on one processor that four other programs keep busy (tools/run-tests-on-busy-cores.sh), or in
# a sanitizer build, which slows every test several times over.
function(zyx_test_time_limit out seconds)
  math(EXPR seconds "${seconds} * 5")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# A folder's tests (its folder tests/), in test builds alone: a build of the program as shipped
# (ZYX_TESTS=OFF) has no test program, no test helper and none of the holds and hooks they use.
macro(zyx_add_tests)
  if(ZYX_TESTS)
    add_subdirectory(tests)
  endif()
endmacro()

function(zyx_add_qtest)
  cmake_parse_arguments(T "SESSION_BUS" "NAME;TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  zyx_test_time_limit(T_TIMEOUT ${T_TIMEOUT})
  add_executable(${T_NAME} ${T_SOURCES})
  # A test program's files keep helpers of their own under the same names: compiled file by file even
  # where the libraries are built in batches (tools/setup.sh).
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF)
  # zyxtestmessages: a warning or assertion line the test did not declare fails it (tools/testMessages);
  # zyxtesthome: the program runs in a home of its own however it is started (tools/testHome).
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test zyxtestmessages zyxtesthome ${T_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZYX_QTESTS ${T_NAME})
  get_property(deferred GLOBAL PROPERTY ZYX_QTEST_PCH_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY ZYX_QTEST_PCH_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zyx_reuse_app_pch)
  endif()
  set(launcher ${ZYX_TEST_HOME_LAUNCHER})
  if(T_SESSION_BUS)
    list(APPEND launcher ${ZYX_DBUS_RUN_SESSION} --)
  endif()
  # A long program runs as SHARDS ctest entries of its own, each with a share of its cases and its own
  # home, so that ctest -j runs them side by side.
  if(T_SHARDS)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      set(test ${T_NAME}_${number}of${T_SHARDS})
      add_test(NAME ${test} COMMAND ${launcher} bash ${CMAKE_SOURCE_DIR}/tools/run-test-shard.sh
        ${index} ${T_SHARDS} $<TARGET_FILE:${T_NAME}>)
      zyx_set_qtest_properties(${test})
    endforeach()
  else()
    add_test(NAME ${T_NAME} COMMAND ${launcher} $<TARGET_FILE:${T_NAME}>)
    zyx_set_qtest_properties(${T_NAME})
  endif()
endfunction()

# The environment and limits of one test entry; T_TIMEOUT and T_LABELS come from zyx_add_qtest.
# The entry's time limit is also its cost: ctest -j starts the costliest entries first, and before a run
# has recorded the entries' times (a fresh build) the limit a long program declares is the best guess
# of its length there is. Started last, in declaration order, the long window tests would leave one
# processor running them alone at the end of the run.
macro(zyx_set_qtest_properties test)
  set_tests_properties(${test} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    COST ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=${T_TIMEOUT}000;ZYX_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZYX_TEST_BINARY_DIR=${CMAKE_BINARY_DIR};${ZYX_LSAN_OPTIONS}")
  set_property(TEST ${test} PROPERTY FAIL_REGULAR_EXPRESSION "${ZYX_TEST_FAILURE_EXPRESSION}")
  if(ZYX_TSAN)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "${ZYX_TSAN_OPTIONS}")
  endif()
  # Whole stacks, so that a leak made on one of Qt's own threads is matched by its library's name.
  if(ZYX_SANITIZE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=fast_unwind_on_malloc=0")
  endif()
endmacro()

# Whether `target` compiles against `library`: whether the library is among its link libraries or,
# through them, among their public ones (a link-only dependency brings no headers).
function(zyx_compiles_against out target library)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  set(found FALSE)
  while(pending)
    list(POP_FRONT pending item)
    if(item STREQUAL library)
      set(found TRUE)
      break()
    endif()
    if(item MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND pending ${next})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The test programs built on the application library compile with the precompiled Qt headers of its layers
# (made for zox2services): they share its compile definitions, which a precompiled header must match (the
# compiler's -Winvalid-pch says when one does not). Run once every target exists, since a test's libraries
# may be defined after it.
function(zyx_reuse_app_pch)
  get_property(tests GLOBAL PROPERTY ZYX_QTESTS)
  foreach(test ${tests})
    zyx_compiles_against(uses_app ${test} zox2app)
    if(uses_app)
      target_precompile_headers(${test} REUSE_FROM zox2services)
    endif()
  endforeach()
endfunction()
