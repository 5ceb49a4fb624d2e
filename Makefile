# The two set-up commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# CI builds our own code with warnings as errors.
WERROR := $(if $(CI),ON,OFF)

CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_WARNINGS_AS_ERRORS=$(WERROR)

.PHONY: deps configure build run test build-asan test-asan test-tsan test-tsan-ci bench aliasing screenshots

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./scripts/run.sh $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && xvfb-run -a ctest --output-on-failure --no-tests=error -j $(JOBS)

# The suite under sanitizers, each in a build of its own; the benchmarks are left out
# because instrumented timings mean nothing.
SANITIZER_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WARNINGS_AS_ERRORS=$(WERROR) -DVANTREL_BUILD_BENCHMARKS=OFF
SANITIZER_SUPP := $(CURDIR)/tests/sanitizers

# ASan+UBSan is a clang build so that the same build holds the libFuzzer targets.
ASAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(SANITIZER_SUPP)/ubsan.supp \
	LSAN_OPTIONS=suppressions=$(SANITIZER_SUPP)/lsan.supp

build-asan: deps
	cmake -S . -B build-asan $(SANITIZER_FLAGS) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DVANTREL_SANITIZERS=address,undefined -DVANTREL_FUZZERS=ON
	cmake --build build-asan -j $(JOBS)

test-asan: build-asan
	cd build-asan && $(ASAN_ENV) xvfb-run -a ctest --output-on-failure --no-tests=error -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS from its generated seeds and kept regressions; a
# crash, a failed check or a sanitizer report fails the run and leaves the input in
# build-asan/fuzz/<target>/. `make -j2 fuzz` runs two targets side by side.
FUZZ_SECONDS ?= 90
# 1 MiB and 64 KiB: room for the seeds at the 1 MiB document limit, in a blob's 9 bytes
# of framing, to grow past it; anything longer meets the same first size comparison.
# Inputs are chosen less often the longer they take, or the seeds of a megabyte would
# take most of the time.
FUZZ_MAX_LEN ?= 1114112
FUZZ_TARGETS := state preset xml state-string settings
FUZZ_RUNS := $(addprefix fuzz-,$(FUZZ_TARGETS))
.PHONY: fuzz fuzz-seeds $(FUZZ_RUNS)

fuzz: $(FUZZ_RUNS)

fuzz-seeds: build-asan
	$(ASAN_ENV) build-asan/tests/fuzz/vantrel_fuzz_seeds build-asan/fuzz/seeds

$(FUZZ_RUNS): fuzz-%: fuzz-seeds
	mkdir -p build-asan/fuzz/$*/corpus
	$(ASAN_ENV) build-asan/tests/fuzz/vantrel_fuzz_$* -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) \
		-entropic_scale_per_exec_time=1 -timeout=10 \
		-dict=tests/fuzz/documents.dict -print_final_stats=1 -artifact_prefix=build-asan/fuzz/$*/ \
		build-asan/fuzz/$*/corpus build-asan/fuzz/seeds/$* $(wildcard tests/fuzz/regressions/$*)

# TSAN_TESTS, a list of test binaries, builds only those and runs only their tests (each
# test carries its binary's name as a CTest label); empty, the whole suite. test-tsan-ci
# is the part CI runs: the processor on its threads, the realtime proof and the state
# tests, none of which needs the plug-in formats or the hosting build.
TSAN_TESTS ?=
TSAN_CI_TESTS := vantrel_concurrency_tests vantrel_realtime_tests vantrel_state_tests
TSAN_LABELS = ^($(subst $(eval) ,|,$(strip $(TSAN_TESTS))))$$

test-tsan: deps
	cmake -S . -B build-tsan $(SANITIZER_FLAGS) -DVANTREL_SANITIZERS=thread
	cmake --build build-tsan -j $(JOBS) $(if $(TSAN_TESTS),--target $(TSAN_TESTS))
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(SANITIZER_SUPP)/tsan.supp \
		xvfb-run -a ctest --output-on-failure --no-tests=error -j $(JOBS) $(if $(TSAN_TESTS),-L '$(TSAN_LABELS)')

test-tsan-ci:
	$(MAKE) test-tsan TSAN_TESTS="$(TSAN_CI_TESTS)"

bench: build
	$(BUILD_DIR)/bench/vantrel_bench
	$(BUILD_DIR)/bench/vantrel_compare_bench
	$(BUILD_DIR)/bench/vantrel_state_bench
	xvfb-run -a $(BUILD_DIR)/bench/vantrel_editor_bench
	xvfb-run -a $(BUILD_DIR)/bench/vantrel_display_bench
	cmake --build $(BUILD_DIR) -j $(JOBS) --target vantrel_editor_load vantrel_hosted_bench
	xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD_DIR)/tests/hosting/vantrel_editor_load_artefacts/Release/vantrel_editor_load vst3
	xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD_DIR)/tests/hosting/vantrel_editor_load_artefacts/Release/vantrel_editor_load lv2
	$(BUILD_DIR)/tests/hosting/vantrel_hosted_bench_artefacts/Release/vantrel_hosted_bench
	./bench/batch-render.sh $(BUILD_DIR)

# The inharmonic aliasing the plug-in adds to sines, per setting, after the method's own floor;
# fails where a quality misses its goal, unless ALIASING_FLAGS=--print-only.
aliasing: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target vantrel-aliasing
	$(BUILD_DIR)/tools/vantrel-aliasing $(ALIASING_FLAGS)

# The editor rendered offscreen, on a virtual display of its own.
screenshots: build
	xvfb-run -a $(BUILD_DIR)/tools/vantrel-screenshots $(BUILD_DIR)/screenshots docs
