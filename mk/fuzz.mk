# Fuzzing the Targa and replay readers with libFuzzer (clang, AddressSanitizer, UBSan) in their
# own build.
#   make fuzz                    run each for FUZZ_SECONDS (default 60); fails on any finding
#   make fuzz FUZZ_SECONDS=3600  a long run
# make test runs a short fuzz of FUZZ_TEST_SECONDS (test-fuzz).
FUZZ_BUILD        ?= build-fuzz
FUZZ_SECONDS      ?= 60
FUZZ_TEST_SECONDS ?= 25
FUZZ_FLAGS        ?=

.PHONY: fuzz fuzz-build test-fuzz

$(FUZZ_BUILD)/CMakeCache.txt: | test-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZORVANE_FUZZ=ON

# Builds the fuzzer and remakes its seed corpus.
fuzz-build: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_tga fuzz_replay

fuzz: fuzz-build
	tests/fuzz/run-fuzz $(FUZZ_BUILD)/tests/fuzz_tga $(FUZZ_BUILD)/fuzz $(FUZZ_SECONDS) $(FUZZ_FLAGS)
	tests/fuzz/run-fuzz $(FUZZ_BUILD)/tests/fuzz_replay $(FUZZ_BUILD)/fuzz-replay $(FUZZ_SECONDS) $(FUZZ_FLAGS)

test-fuzz: fuzz-build
	tests/fuzz/run-fuzz $(FUZZ_BUILD)/tests/fuzz_tga $(FUZZ_BUILD)/fuzz $(FUZZ_TEST_SECONDS) $(FUZZ_FLAGS)
	tests/fuzz/run-fuzz $(FUZZ_BUILD)/tests/fuzz_replay $(FUZZ_BUILD)/fuzz-replay $(FUZZ_TEST_SECONDS) $(FUZZ_FLAGS)
