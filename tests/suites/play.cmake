# The rules of play's suite (tests/play): it needs no window, no game and no fresh-process reset
# (each case plays a world of its own), so it builds on the world alone, with the allocation
# counter and the random rope of tests/support/. The main build (tests/CMakeLists.txt) and the
# world built for arm64 (tests/suites/world-only.cmake, run under qemu-user) both make it.
set(ZORVANE_TESTS_DIR ${PROJECT_SOURCE_DIR}/tests)
file(GLOB ZORVANE_PLAY_TESTS CONFIGURE_DEPENDS ${ZORVANE_TESTS_DIR}/play/*.cpp)
add_executable(test_play ${ZORVANE_PLAY_TESTS} ${ZORVANE_TESTS_DIR}/support/AllocationCounter.cpp
    ${ZORVANE_TESTS_DIR}/support/RandomRope.cpp)
target_include_directories(test_play PRIVATE ${ZORVANE_TESTS_DIR})
target_link_libraries(test_play PRIVATE zorvane_world GTest::gtest_main)
gtest_discover_tests(test_play DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300 LABELS unit)
