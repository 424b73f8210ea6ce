# Zorvane: the two everyday commands are `make run` and `make test`.
BUILD    ?= build
JOBS     ?= 2
# Ninja: a build with nothing to do returns at once, so `make run` starts the game quickly.
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
XVFB     := scripts/virtual-display
GAME_PACKAGES := scripts/packages-game.txt
TEST_PACKAGES := scripts/packages-game.txt scripts/packages-test.txt
PACKAGE_PACKAGES := scripts/packages-game.txt scripts/packages-package.txt
# The package's own build folder: the game alone, without the tests, and no build path in it.
PACKAGE_BUILD ?= $(BUILD)/package

.PHONY: all deps test-deps configure build run test test-unit package clean-room clean format

all: build

# One step at a time, in the order written here; the builds inside use $(JOBS) cores.
.NOTPARALLEL:

# What building and running the game needs; the test tools come with `make test` only.
deps:
	@scripts/install-deps $(GAME_PACKAGES)

test-deps:
	@scripts/install-deps $(TEST_PACKAGES)

# The build folder with everything: the game, the tests and the benchmarks. A folder that
# `make run` configured for the game alone is switched to the full build.
configure: test-deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	    cmake -S . -B $(BUILD) $(CMAKE_FLAGS); \
	elif grep -q '^ZORVANE_BUILD_TESTS:BOOL=OFF' $(BUILD)/CMakeCache.txt; then \
	    cmake -S . -B $(BUILD) -DZORVANE_BUILD_TESTS=ON; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game for a player: a display first, then only the game's packages, the game and its
# data (not the tests), one line per step; a failing step shows its whole output. Without a
# display it says so (the game's own line, src/app/NoDisplay.txt) while make reads this file, and question mode (-q) then runs nothing and
# ends make with status 1, before anything is installed or built.
ifneq ($(filter run,$(MAKECMDGOALS)),)
ifeq ($(DISPLAY),)
$(info zorvane: $(file < src/app/NoDisplay.txt))
MAKEFLAGS += -q
endif
endif
run:
	@scripts/play $(BUILD) $(JOBS) $(CMAKE_FLAGS)

# The further steps of `make test`, each in its own file.
include mk/sanitizers.mk mk/fuzz.mk mk/bench.mk mk/faults.mk

# make test's steps, in order: the unit suites (with the asset checks, the package test, the
# soak and the end-to-end checks) in the main build, a short fuzz of the Targa reader, and the
# unit suites again under AddressSanitizer and UBSan.
test: test-unit test-fuzz test-sanitizers

test-unit: build
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# A Debian package of the installed game, written to $(PACKAGE_BUILD)/. Needs only the game's
# packages and the packing tools, and builds only what the package holds. The same commit gives
# the same bytes wherever and whenever it is built (packaging/ReproducibleDeb.cmake).
package:
	@scripts/install-deps $(PACKAGE_PACKAGES)
	@if [ ! -f $(PACKAGE_BUILD)/CMakeCache.txt ]; then \
	    cmake -S . -B $(PACKAGE_BUILD) $(CMAKE_FLAGS) -DZORVANE_BUILD_TESTS=OFF \
	          -DZORVANE_REPRODUCIBLE=ON; \
	fi
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package

# make test on a fresh minimal Debian 12 root, then make run there (scripts/clean-room).
clean-room:
	@scripts/clean-room

format: test-deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
