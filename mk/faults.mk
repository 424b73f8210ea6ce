# The fault campaign (docs/FAULTS.md): the real game under Xvfb with one call failed at a time
# by a preloaded library, every run sorted, a table per family written to build/faults.md.
#   make faults                           the whole campaign
#   make faults FAULTS_RUNS_PER_FAMILY=20 more values of N in each family
#   make faults FAULTS_JOBS=1             one game at a time (2 at most)
# make test runs its quick pass as the ctest test faults.quick.
FAULTS_RUNS_PER_FAMILY ?= 6
FAULTS_JOBS            ?= 2
FAULTS_WORK            ?= $(BUILD)/faults/full

.PHONY: faults

faults: configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvane zorvane_failing_calls game_images game_audio
	FAULTS_RUNS_PER_FAMILY=$(FAULTS_RUNS_PER_FAMILY) FAULTS_JOBS=$(FAULTS_JOBS) \
	    tests/faults/campaign.py full $(BUILD)/game $(FAULTS_WORK) \
	    $(BUILD)/tests/libzorvane_failing_calls.so docs/FAULTS.md $(BUILD)/faults.md
