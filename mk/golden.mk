# The golden replays (tests/replay/golden/): games kept in the repository that every build of
# the world re-runs to the same bits, and that together reach every rule of play. make test
# verifies them on four builds: the main build and the sanitizer build (the ctest test
# replay.GoldenReplays), the clang build (test-clang) and the world built for arm64 and run
# under qemu-user (test-arm64).
#   make golden-replays   records them again, after a change to the world's behaviour
GOLDEN_DIR   := tests/replay/golden/games
# The clang build is the fuzzing build's folder (mk/fuzz.mk): its game library is built
# without the fuzzer's instrumentation, so the golden verifier and the game come from it too.
CLANG_BUILD  := $(FUZZ_BUILD)
ARM64_BUILD  ?= build-arm64

.PHONY: golden-replays clang-build test-clang arm64-build test-arm64

# The scripted games, then one played with real X input by the game itself, then the check
# that they re-run and reach every rule.
golden-replays: configure
	cmake --build $(BUILD) -j $(JOBS) --target record_goldens verify_goldens game
	rm -f $(GOLDEN_DIR)/*.zrp
	$(BUILD)/tests/record_goldens $(GOLDEN_DIR)
	tests/replay/golden/record-real-game $(BUILD)/game $(GOLDEN_DIR)/real-input.zrp
	$(BUILD)/tests/verify_goldens $(GOLDEN_DIR)

clang-build: $(CLANG_BUILD)/CMakeCache.txt
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target verify_goldens zorvane

# The golden replays re-run by clang's build of the world; then a game played and kept by the
# main build's game (gcc's) is listed, verified and watched by clang's, as after an upgrade
# (tests/e2e/upgrade.py).
test-clang: build clang-build
	$(CLANG_BUILD)/tests/verify_goldens $(GOLDEN_DIR)
	tests/e2e/upgrade.py $(BUILD)/game $(CLANG_BUILD)/game/zorvane $(CLANG_BUILD)/upgrade

# The world alone, cross-compiled for arm64 with Debian's cross compiler; ctest runs the
# verifier and the rules of play's suite (tests/play, on arm64's GoogleTest) under qemu-user
# (cmake/aarch64-linux-gnu.cmake).
$(ARM64_BUILD)/CMakeCache.txt: | test-deps
	cmake -S . -B $(ARM64_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DZORVANE_WORLD_ONLY=ON

# The test packages first: a build folder made before arm64's GoogleTest was on the list finds it.
arm64-build: test-deps $(ARM64_BUILD)/CMakeCache.txt
	cmake --build $(ARM64_BUILD) -j $(JOBS)

test-arm64: arm64-build
	ctest --test-dir $(ARM64_BUILD) --output-on-failure
