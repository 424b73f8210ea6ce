# Zorvane: the two everyday commands are `make run` and `make test`.
BUILD    ?= build
JOBS     ?= 2
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
XVFB     := xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp"

.PHONY: all deps test-deps configure build run test test-unit package clean-room clean format

# Further test steps (sanitizers, fuzzing, end to end, ...) add themselves to TEST_STEPS from
# their own file under mk/; `make test` runs them all, in order, after the unit tests.
TEST_STEPS := test-unit

all: build

# What building and running the game needs; the test tools come with `make test` only.
deps:
	@scripts/install-deps scripts/packages-game.txt

test-deps:
	@scripts/install-deps scripts/packages-game.txt scripts/packages-test.txt

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ]; then \
	    echo "zorvane: no display found; the game needs an X display (set DISPLAY, or try: xvfb-run -a make run)" >&2; \
	    exit 1; \
	fi
	cd $(BUILD)/game && ./zorvane

test-unit: test-deps build
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

-include mk/*.mk

test: $(TEST_STEPS)

# A Debian package of the installed game, written to build/.
package: test-deps build
	cmake --build $(BUILD) --target package

# make test on a fresh minimal Debian 12 root, then make run there (scripts/clean-room).
clean-room:
	@scripts/clean-room

format: test-deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
