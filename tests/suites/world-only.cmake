# The golden replays' verifier (tests/replay/golden/) on the world alone (src/, zorvane_world),
# for a build on another machine: the arm64 build of mk/golden.mk, cross-compiled and run by
# ctest under qemu-user (cmake/aarch64-linux-gnu.cmake).
set(golden ${PROJECT_SOURCE_DIR}/tests/replay/golden)
add_executable(verify_goldens ${golden}/GoldenRules.cpp ${golden}/VerifyGoldens.cpp)
target_link_libraries(verify_goldens PRIVATE zorvane_world)
add_test(NAME replay.GoldenReplays COMMAND verify_goldens ${golden}/games)
set_tests_properties(replay.GoldenReplays PROPERTIES TIMEOUT 300 LABELS golden)
