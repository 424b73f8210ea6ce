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
