# Zorvane: the two everyday commands are `make run` and `make test`.
BUILD    ?= build
JOBS     ?= 2
# Ninja: a build with nothing to do returns at once, so `make run` starts the game quickly.
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
XVFB     := scripts/virtual-display
GAME_PACKAGES := scripts/packages-game.txt
TEST_PACKAGES := scripts/packages-game.txt scripts/packages-test.txt
PACKAGE_PACKAGES := scripts/packages-game.txt scripts/packages-package.txt
# The packages' own folder: dpkg-buildpackage's build and what it makes (scripts/build-package).
PACKAGE_BUILD ?= $(BUILD)/package
# Debian's compiler and linker flags, as debhelper hands them to a package's build (every
# hardening feature on, as debian/rules asks): CMake reads them from the environment when it
# makes a build folder. CMake has no CPPFLAGS, so they join the compilers' flags, as debhelper
# does.
DEB_FLAGS = $(foreach flags,CFLAGS CXXFLAGS,$(flags)="$$(dpkg-buildflags --get $(flags)) \
    $$(dpkg-buildflags --get CPPFLAGS)") LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)"
export DEB_BUILD_MAINT_OPTIONS := hardening=+all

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
	    $(DEB_FLAGS) cmake -S . -B $(BUILD) $(CMAKE_FLAGS); \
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
	@$(DEB_FLAGS) scripts/play $(BUILD) $(JOBS) $(CMAKE_FLAGS)

# The fuzzing build, clang's, is the one step with a file of its own: mk/fuzz.mk makes and runs
# it, and tests/suites/fuzz.cmake is what that build makes.
include mk/fuzz.mk

# The golden replays on the clang and arm64 builds, and their re-recording, have a file of
# their own too: mk/golden.mk.
include mk/golden.mk

# The art and sound generators built for arm64, whose data must be the main build's:
# mk/arm64-data.mk.
include mk/arm64-data.mk

# make test's steps, in order: the unit suites (with the asset checks, the package test, the
# soak, the end-to-end checks and the golden replays) in the main build, a short fuzz of the
# Targa and replay readers, the unit suites again under AddressSanitizer and UBSan, and the
# golden replays on clang's build and on the world built for arm64, and the game's data written
# by its generators built for arm64.
test: test-unit test-fuzz test-sanitizers test-clang test-arm64 test-arm64-data

test-unit: build
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The unit tests again, built with AddressSanitizer and UBSan into their own folder, with gcc as
# the main build.
# Every report stops the test at once. Leaks are checked in every test case that does not touch
# OpenGL (tests/sanitizers/LeakCheckOutsideGl.cpp decides, case by case), less the system
# libraries' own named in tests/sanitizers/lsan.supp.
ASAN_BUILD    ?= build-asan
SANITIZE      := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
ASAN_OPTIONS_ALL := detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
UBSAN_OPTIONS_ALL := halt_on_error=1:print_stacktrace=1
LSAN_OPTIONS_ALL := suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0
SANITIZER_ENV := ASAN_OPTIONS=$(ASAN_OPTIONS_ALL) UBSAN_OPTIONS=$(UBSAN_OPTIONS_ALL) \
    LSAN_OPTIONS=$(LSAN_OPTIONS_ALL)

.PHONY: sanitizers-build test-sanitizers

$(ASAN_BUILD)/CMakeCache.txt: | test-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
	    -DCMAKE_C_FLAGS="$(SANITIZE)" -DCMAKE_CXX_FLAGS="$(SANITIZE)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DZORVANE_SANITIZE=ON

# The build runs our own generators of pictures and sounds, sanitized too.
sanitizers-build: $(ASAN_BUILD)/CMakeCache.txt
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)

# The end-to-end checks and the package test run the game binary and take their time; they run
# once, in the main build.
test-sanitizers: sanitizers-build
	$(SANITIZER_ENV) $(XVFB) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) \
	    --label-exclude e2e --exclude-regex "^package\\."

# The Debian packages, zorvane and zorvane-data, and the source package, built by
# dpkg-buildpackage from debian/ into $(PACKAGE_BUILD)/ (scripts/build-package). Needs only the
# game's packages and the packing tools: the build's tests are left out (the nocheck build
# profile) unless PACKAGE_TESTS=yes, which installs the test tools and runs the tests that need
# no more than a display, as Debian's build of the package does.
PACKAGE_TESTS ?= no
ifeq ($(PACKAGE_TESTS),yes)
package: PACKAGE_PACKAGES += scripts/packages-test.txt
package: PACKAGE_OPTIONS :=
else
package: PACKAGE_OPTIONS := --build-profiles=nocheck
package: export DEB_BUILD_OPTIONS := nocheck $(DEB_BUILD_OPTIONS)
endif
package:
	@scripts/install-deps $(PACKAGE_PACKAGES)
	scripts/build-package $(PACKAGE_BUILD) $(JOBS) $(PACKAGE_OPTIONS)

# `make bench`: the Google Benchmark suite under bench/, built in the main build beside the
# tests (the game's library as the game and its package are built) and run under a virtual X
# server. Not part of `make test`. It prints the benchmarks and a short summary of ratios and
# targets; the full results go to build/bench.json and the summary to build/bench-summary.txt.
# docs/PERFORMANCE.md describes the method.
BENCH_REPETITIONS ?= 5
BENCH_JSON        ?= $(BUILD)/bench.json
BENCH_SUMMARY     ?= $(BUILD)/bench-summary.txt
# Extra Google Benchmark flags, e.g. BENCH_FLAGS=--benchmark_filter=Tga
BENCH_FLAGS       ?=

.PHONY: bench bench-build

bench-build: configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvane_bench

# SDL's dummy audio driver stands in for a sound card, so start-up loads the sounds and the
# music plays, as on a player's machine.
bench: bench-build
	@mkdir -p $(BUILD)
	SDL_AUDIODRIVER=dummy $(XVFB) $(BUILD)/bench/zorvane_bench \
	    --benchmark_repetitions=$(BENCH_REPETITIONS) \
	    --benchmark_display_aggregates_only=true \
	    --benchmark_out=$(abspath $(BENCH_JSON)) --benchmark_out_format=json \
	    --summary_out=$(abspath $(BENCH_SUMMARY)) $(BENCH_FLAGS)

# make test on a fresh minimal Debian 12 root, then make run there (scripts/clean-room).
clean-room:
	@scripts/clean-room

format: test-deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The package checks mount /proc, /sys and /dev in roots under $(BUILD) while they run: a build
# folder with anything mounted inside is left as it is, never removed through the mounts.
clean:
	@. scripts/mounts.sh; \
	if [ -n "$$(mounts_under "$$(realpath -m $(BUILD))")" ]; then \
	    echo "make clean: something is mounted under $(BUILD) (a package check still running?); left in place" >&2; \
	    exit 1; \
	fi; \
	rm -rf --one-file-system $(BUILD)

# The fault campaign (docs/FAULTS.md): the real game under Xvfb with one call failed at a time
# by a preloaded library, every run sorted, a table per family written to build/faults.md.
#   make faults                           the whole campaign
#   make faults FAULTS_RUNS_PER_FAMILY=20 more values of N in each family
#   make faults FAULTS_JOBS=1             one game at a time (2 at most)
#   make faults FAULTS_ONLY=scores.db     the history's families alone (a pattern of names)
# make test runs its quick pass as the ctest test faults.quick.
FAULTS_RUNS_PER_FAMILY ?= 6
FAULTS_JOBS            ?= 2
FAULTS_WORK            ?= $(BUILD)/faults/full
FAULTS_ONLY            ?=

.PHONY: faults

faults: configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvane zorvane_failing_calls game_images game_audio
	FAULTS_RUNS_PER_FAMILY=$(FAULTS_RUNS_PER_FAMILY) FAULTS_JOBS=$(FAULTS_JOBS) \
	    FAULTS_ONLY='$(FAULTS_ONLY)' tests/faults/campaign.py full $(BUILD)/game $(FAULTS_WORK) \
	    $(BUILD)/tests/libzorvane_failing_calls.so docs/FAULTS.md $(BUILD)/faults.md
