# Plandrel 3D: the two commands a newcomer needs are `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS    ?=

.PHONY: all deps configure build run test bench clean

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

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(if $(LABEL),-L $(LABEL),)

bench: build
	@set -e; for b in $(BUILD)/bench-bin/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD)
