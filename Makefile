# Plandrel 3D: the two commands a newcomer needs are `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS    ?=
# make test SANITIZE=1: everything built and tested under AddressSanitizer and UBSan.
SANITIZE ?=
ifeq ($(SANITIZE),1)
BUILD   := build-sanitize
CMAKE_FLAGS += -DPLANDREL_SANITIZE=ON
# No leak check: the Mesa driver is unloaded at exit with allocations of its own
# left, and its frames can no longer be named to suppress them.
export ASAN_OPTIONS ?= detect_leaks=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
endif
# The fuzz targets: clang with libFuzzer, address and undefined-behaviour sanitizers.
FUZZ_BUILD ?= $(BUILD)/fuzz
FUZZ_CC  ?= clang-14
FUZZ_CXX ?= clang++-14
# make fuzz-run FUZZ_TARGET=plist_reader FUZZ_SECONDS=600 FUZZ_JOBS=3
FUZZ_TARGET  ?= plist_reader
FUZZ_SECONDS ?= 600
FUZZ_JOBS    ?= 1

.PHONY: all deps configure build run test bench clean fuzz fuzz-run

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

# Builds the game, the tests and the benchmarks, and bakes the bundle.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/plandrel3d --bundle $(BUILD)/bundle $(ARGS)

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=$(FUZZ_CC) CXX=$(FUZZ_CXX) cmake -S . -B $(FUZZ_BUILD) -DPLANDREL_FUZZ=ON $(CMAKE_FLAGS)

# Builds the fuzz targets into $(FUZZ_BUILD)/fuzz-bin.
fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# One target for a long run; what it finds stays in $(FUZZ_BUILD)/fuzz/work/<target>/.
fuzz-run: fuzz
	$(FUZZ_BUILD)/fuzz-bin/fuzz_$(FUZZ_TARGET) -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -max_len=65536 -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/fuzz/work/$(FUZZ_TARGET)/crashes/ \
	  $(FUZZ_BUILD)/fuzz/work/$(FUZZ_TARGET)/corpus fuzz/corpus/$(FUZZ_TARGET)

# Every test of the game, then the fuzz targets' label (corpora replayed, a
# few seconds of fuzzing each).
test: build fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(if $(LABEL),-L $(LABEL),)
	$(if $(filter-out fuzz,$(LABEL)),,cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz)

bench: build
	@set -e; for b in $(BUILD)/bench-bin/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD)
