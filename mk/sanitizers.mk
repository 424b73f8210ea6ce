# The unit tests again, built with AddressSanitizer and UBSan (clang) into their own folder.
# Every report stops the test at once. Leaks are checked in every test case that does not touch
# OpenGL (tests/sanitizers/LeakCheckOutsideGl.cpp decides, case by case).
ASAN_BUILD    ?= build-asan
SANITIZE      := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
ASAN_OPTIONS_ALL := detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
UBSAN_OPTIONS_ALL := halt_on_error=1:print_stacktrace=1

.PHONY: sanitizers-build test-sanitizers

TEST_STEPS += test-sanitizers

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_C_FLAGS="$(SANITIZE)" -DCMAKE_CXX_FLAGS="$(SANITIZE)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DZORVANE_SANITIZE=ON

sanitizers-build: $(ASAN_BUILD)/CMakeCache.txt
	ASAN_OPTIONS=$(ASAN_OPTIONS_ALL) UBSAN_OPTIONS=$(UBSAN_OPTIONS_ALL) \
	    cmake --build $(ASAN_BUILD) -j $(JOBS)

test-sanitizers: sanitizers-build
	ASAN_OPTIONS=$(ASAN_OPTIONS_ALL) UBSAN_OPTIONS=$(UBSAN_OPTIONS_ALL) \
	    $(XVFB) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
