# The golden replays' verifier (tests/replay/golden/) and the rules of play's suite (tests/play)
# on the world alone (src/, zorvane_world), for a build on another machine: the arm64 build of
# mk/golden.mk, cross-compiled and run by ctest under qemu-user (cmake/aarch64-linux-gnu.cmake),
# with that machine's GoogleTest (Debian's, through multiarch).
set(golden ${PROJECT_SOURCE_DIR}/tests/replay/golden)
add_executable(verify_goldens ${golden}/GoldenRules.cpp ${golden}/VerifyGoldens.cpp)
target_link_libraries(verify_goldens PRIVATE zorvane_world)
add_test(NAME replay.GoldenReplays COMMAND verify_goldens ${golden}/games)
set_tests_properties(replay.GoldenReplays PROPERTIES TIMEOUT 300 LABELS golden)
find_package(GTest REQUIRED)
include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/play.cmake)
