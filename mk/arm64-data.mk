# The game's data on arm64: the art and sound generators alone (tools/CMakeLists.txt),
# cross-compiled for arm64 with Debian's cross compiler and run under qemu-user with arm64's own
# Debian libraries (FreeType, the C++ library), write the bytes the main build wrote
# (tests/suites/same-data.cmake), so the data package is one for every architecture.
ARM64_DATA_BUILD ?= build-arm64-data

.PHONY: arm64-data-build test-arm64-data

$(ARM64_DATA_BUILD)/CMakeCache.txt: | test-deps
	cmake -S tools -B $(ARM64_DATA_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DZORVANE_ARM64_ROOT=/ \
	    -DZORVANE_REFERENCE_GAME=$(abspath $(BUILD))/game \
	    -DZORVANE_REFERENCE_MUSIC=$(abspath $(BUILD))/assets/backgroundmusic.wav

arm64-data-build: $(ARM64_DATA_BUILD)/CMakeCache.txt
	cmake --build $(ARM64_DATA_BUILD) -j $(JOBS)

test-arm64-data: build arm64-data-build
	ctest --test-dir $(ARM64_DATA_BUILD) --output-on-failure -j $(JOBS)
