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
